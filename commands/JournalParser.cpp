#include "commands/JournalParser.h"

#include "commands/ResultLines.h"
#include "text/Fields.h"

#include <QHash>

#include <algorithm>
#include <utility>

namespace lumeran {

namespace {

const QString kArrow = QStringLiteral("\" -> \"");
const QString kIdentityPrefix = QStringLiteral("# objectGUID ");

// "# objectGUID <identity> "dn"": the DN and the identity.
std::optional<std::pair<QString, QString>> ParseIdentityLine(const QString& line)
{
    if (!line.startsWith(kIdentityPrefix) || !line.endsWith(u'"'))
        return std::nullopt;
    const qsizetype end = line.indexOf(QStringLiteral(" \""), kIdentityPrefix.size());
    if (end <= kIdentityPrefix.size() || end + 2 >= line.size())
        return std::nullopt;
    const qsizetype dnStart = end + 2;
    return std::pair{line.mid(dnStart, line.size() - dnStart - 1), line.mid(kIdentityPrefix.size(), end - kIdentityPrefix.size())};
}

// "[MOVING] "old" -> "new"". A DN may itself hold the arrow, so the cut chosen is
// one that leaves both names in the same container, as every rename of a pass does.
std::optional<JournalRename> ParseMovingLine(const QString& line)
{
    if (!line.startsWith(kMovingPrefix) || !line.endsWith(u'"') || line.size() < kMovingPrefix.size() + 1)
        return std::nullopt;
    const QString inner = line.mid(kMovingPrefix.size(), line.size() - kMovingPrefix.size() - 1);
    std::optional<JournalRename> first;
    for (qsizetype at = inner.indexOf(kArrow); at >= 0; at = inner.indexOf(kArrow, at + 1)) {
        JournalRename rename{inner.left(at), inner.mid(at + kArrow.size()), JournalRename::Outcome::None, {}};
        if (GetParentDN(rename.oldDn, 1) == GetParentDN(rename.newDn, 1))
            return rename;
        if (!first)
            first = rename;
    }
    return first;
}

std::optional<QString> HeaderValue(const QString& line, const QString& key)
{
    const QString prefix = QStringLiteral("# ") + key + QStringLiteral(": ");
    if (!line.startsWith(prefix))
        return std::nullopt;
    return line.mid(prefix.size());
}

} // namespace

QString IdentityLine(const QString& dn, const QString& identity)
{
    return QStringLiteral("# objectGUID %1 \"%2\"").arg(identity, dn);
}

QStringList SplitTextLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines << text.mid(start, i - start).toString();
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines << text.mid(start).toString();
    return lines;
}

QStringView WithoutZeroPadding(QStringView text)
{
    while (!text.isEmpty() && text.back() == u'\0')
        text.chop(1);
    return text;
}

ParsedJournal ParseJournal(QStringView text)
{
    ParsedJournal journal;
    bool inHeader = true;
    bool firstLine = true;
    QHash<QString, QString> identities;       // DN -> identity not yet paired with a [MOVING] line
    QMultiHash<QString, qsizetype> open;      // new DN -> index of a rename without outcome
    // The latest rename still open for that new DN, or -1.
    const auto openFor = [&](const QString& newDn) -> qsizetype {
        const auto it = open.constFind(newDn); // the latest first
        return it == open.cend() ? -1 : it.value();
    };
    const auto close = [&](qsizetype index, JournalRename::Outcome outcome) {
        journal.renames[index].outcome = outcome;
        open.remove(journal.renames[index].newDn, index);
    };
    for (const QString& line : SplitTextLines(WithoutZeroPadding(text))) {
        if (std::exchange(firstLine, false) && line == kJournalTitle)
            journal.titled = true;
        if (inHeader && line.startsWith(u'#') && !line.startsWith(QStringLiteral("##"))) {
            if (std::optional<QString> server = HeaderValue(line, kJournalServerKey); server && !journal.server)
                journal.server = std::move(server);
            if (HeaderValue(line, kJournalIdentitiesKey) == kJournalIdentitiesValue)
                journal.recordsIdentities = true;
            continue;
        }
        inHeader = false;
        static const QString kSeparator = SeparatorLine();
        if (line == kSeparator) {
            journal.separator = true;
            continue;
        }
        if (const auto identity = ParseIdentityLine(line)) {
            identities.insert(identity->first, identity->second);
            ++journal.identityLines;
            continue;
        }
        if (std::optional<JournalRename> moving = ParseMovingLine(line)) {
            moving->identity = identities.take(moving->oldDn);
            open.insert(moving->newDn, journal.renames.size());
            journal.renames << *moving;
            continue;
        }
        if (line.startsWith(kOkPrefix) && line.endsWith(u'"')) {
            if (const qsizetype index = openFor(line.mid(kOkPrefix.size(), line.size() - kOkPrefix.size() - 1)); index >= 0)
                close(index, JournalRename::Outcome::Ok);
            continue;
        }
        if (!line.startsWith(kErrorPrefix) || !line.endsWith(u')'))
            continue;
        // The DN may itself hold the text that follows it: of the cuts that name an open
        // rename, the latest rename wins, as the line is that rename's outcome.
        static const QString kAfterDn = QStringLiteral("\" / ");
        qsizetype latest = -1;
        for (qsizetype at = line.indexOf(kAfterDn, kErrorPrefix.size()); at >= 0; at = line.indexOf(kAfterDn, at + 1))
            latest = std::max(latest, openFor(line.mid(kErrorPrefix.size(), at - kErrorPrefix.size())));
        if (latest >= 0)
            close(latest, JournalRename::Outcome::Error);
    }
    return journal;
}

} // namespace lumeran
