#include "commands/JournalParser.h"

#include "commands/ResultLines.h"
#include "text/DistinguishedName.h"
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

// Whether the quote at `at` ends a name: inside a DN a quote is escaped by a backslash
// (itself escaped as two), so an even number of backslashes before it means none.
bool ClosesName(const QString& text, qsizetype at)
{
    qsizetype backslashes = 0;
    while (at - backslashes - 1 >= 0 && text.at(at - backslashes - 1) == u'\\')
        ++backslashes;
    return backslashes % 2 == 0;
}

// "[MOVING] "old" -> "new"": the arrow is one whose quote closes the old name, and of
// those one that leaves both names in the same container, as every rename of a pass
// does. A name typed by hand may hold an unescaped quote; failing both, the first cut.
std::optional<JournalRename> ParseMovingLine(const QString& line)
{
    if (!line.startsWith(kMovingPrefix) || !line.endsWith(u'"') || line.size() < kMovingPrefix.size() + 1)
        return std::nullopt;
    const QString inner = line.mid(kMovingPrefix.size(), line.size() - kMovingPrefix.size() - 1);
    std::optional<JournalRename> closing;
    std::optional<JournalRename> sameContainer;
    std::optional<JournalRename> first;
    for (qsizetype at = inner.indexOf(kArrow); at >= 0; at = inner.indexOf(kArrow, at + 1)) {
        JournalRename rename{inner.left(at), inner.mid(at + kArrow.size()), JournalRename::Outcome::None, {}};
        const bool closes = ClosesName(inner, at);
        const bool same = GetParentDN(rename.oldDn, 1) == GetParentDN(rename.newDn, 1);
        if (closes && same)
            return rename;
        if (closes && !closing)
            closing = rename;
        if (same && !sameContainer)
            sameContainer = rename;
        if (!first)
            first = rename;
    }
    return closing ? closing : sameContainer ? sameContainer : first;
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
    // As the [MOVING] line that follows writes the DN, which pairs them.
    return QStringLiteral("# objectGUID %1 \"%2\"").arg(identity, DnForLogLine(dn));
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
    // Where several renames were in flight ("# in flight" in the header), the pass writes
    // the attempts it sends together, ahead of their outcomes, and the outcomes in its own
    // order: an outcome belongs to the oldest open attempt for its new DN. Otherwise, as
    // in a log, to the latest.
    bool interleaved = false;
    QHash<QString, QString> identities;            // DN -> identity not yet paired with a [MOVING] line
    QHash<QString, QList<qsizetype>> open;         // new DN -> renames without outcome, oldest first
    // The rename an outcome for that new DN belongs to, or -1.
    const auto openFor = [&](const QString& newDn) -> qsizetype {
        const auto it = open.constFind(newDn);
        if (it == open.cend() || it->isEmpty())
            return -1;
        return interleaved ? it->first() : it->last();
    };
    const auto close = [&](qsizetype index, JournalRename::Outcome outcome) {
        journal.renames[index].outcome = outcome;
        auto it = open.find(journal.renames[index].newDn);
        it->removeOne(index);
        if (it->isEmpty())
            open.erase(it);
    };
    const QStringView written = WithoutZeroPadding(text);
    for (const QString& line : SplitTextLines(written)) {
        if (std::exchange(firstLine, false) && line == kJournalTitle)
            journal.titled = true;
        if (inHeader && line.startsWith(u'#') && !line.startsWith(QStringLiteral("##"))) {
            if (std::optional<QString> server = HeaderValue(line, kJournalServerKey); server && !journal.server)
                journal.server = std::move(server);
            for (const auto& [key, value] : {std::pair{&kJournalStartedKey, &journal.started},
                                             std::pair{&kJournalFormulaKey, &journal.formula},
                                             std::pair{&kJournalUndoOfKey, &journal.undoOf}}) {
                if (std::optional<QString> given = HeaderValue(line, *key); given && value->isEmpty())
                    *value = std::move(*given);
            }
            if (HeaderValue(line, kJournalIdentitiesKey) == kJournalIdentitiesValue)
                journal.recordsIdentities = true;
            interleaved = interleaved || HeaderValue(line, kJournalInFlightKey).has_value();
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
            open[moving->newDn] << journal.renames.size();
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
        // rename, the first wins where renames were in flight, else the latest rename, as
        // the line is that rename's outcome.
        static const QString kAfterDn = QStringLiteral("\" / ");
        qsizetype chosen = -1;
        for (qsizetype at = line.indexOf(kAfterDn, kErrorPrefix.size()); at >= 0; at = line.indexOf(kAfterDn, at + 1)) {
            const qsizetype index = openFor(line.mid(kErrorPrefix.size(), at - kErrorPrefix.size()));
            if (interleaved && index >= 0) {
                chosen = index;
                break;
            }
            chosen = std::max(chosen, index);
        }
        if (chosen >= 0) {
            // The code tells, not the message, which is in the language of whoever ran the pass.
            const std::optional<HRESULT> status = ErrorLineStatus(line);
            close(chosen, status && IsUncertainOutcome(*status) ? JournalRename::Outcome::Uncertain
                                                                : JournalRename::Outcome::Error);
        }
    }
    // A pass ends each line it writes; a saved log may end without one.
    journal.lastLineCut = journal.titled && !written.isEmpty() && written.back() != u'\n' && written.back() != u'\r';
    return journal;
}

} // namespace lumeran
