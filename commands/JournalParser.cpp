#include "commands/JournalParser.h"

#include "commands/ResultLines.h"
#include "text/Fields.h"

namespace lumeran {

namespace {

const QString kArrow = QStringLiteral("\" -> \"");

// "[MOVING] "old" -> "new"". A DN may itself hold the arrow, so the cut chosen is
// one that leaves both names in the same container, as every rename of a pass does.
std::optional<JournalRename> ParseMovingLine(const QString& line)
{
    if (!line.startsWith(kMovingPrefix) || !line.endsWith(u'"') || line.size() < kMovingPrefix.size() + 1)
        return std::nullopt;
    const QString inner = line.mid(kMovingPrefix.size(), line.size() - kMovingPrefix.size() - 1);
    std::optional<JournalRename> first;
    for (qsizetype at = inner.indexOf(kArrow); at >= 0; at = inner.indexOf(kArrow, at + 1)) {
        JournalRename rename{inner.left(at), inner.mid(at + kArrow.size()), JournalRename::Outcome::None};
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
    for (const QString& line : SplitTextLines(WithoutZeroPadding(text))) {
        if (inHeader && line.startsWith(u'#') && !line.startsWith(QStringLiteral("##"))) {
            if (std::optional<QString> server = HeaderValue(line, kJournalServerKey); server && !journal.server)
                journal.server = std::move(server);
            continue;
        }
        inHeader = false;
        if (std::optional<JournalRename> moving = ParseMovingLine(line)) {
            journal.renames << *moving;
            continue;
        }
        // An outcome belongs to the last [MOVING] line before it, for the same new DN.
        if (journal.renames.isEmpty() || journal.renames.last().outcome != JournalRename::Outcome::None)
            continue;
        JournalRename& last = journal.renames.last();
        if (line == OkLine(last.newDn))
            last.outcome = JournalRename::Outcome::Ok;
        else if (line.startsWith(kErrorPrefix + last.newDn + QStringLiteral("\" / ")) && line.endsWith(u')'))
            last.outcome = JournalRename::Outcome::Error;
    }
    return journal;
}

} // namespace lumeran
