// The journal reader: any text is read without harm and every rename it returns stands
// in the text as written; a journal written from result lines reads back as the pass
// wrote it; lines end at CR LF, LF and CR as in a record file.
#include "commands/JournalParser.h"
#include "commands/ResultLines.h"
#include "fuzz/FuzzText.h"
#include "text/DistinguishedName.h"
#include "text/Fields.h"

#include <QSet>

using namespace lumeran;
using lumeran::fuzz::Require;

namespace {

// The rule as a record file states it: CR LF and CR become LF, one last LF ends the last line.
QStringList PlainLines(QString text)
{
    if (text.isEmpty())
        return {};
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text.split(u'\n');
}

void CheckAnyText(const QString& text)
{
    const QStringList lines = SplitTextLines(text);
    Require(lines == PlainLines(text), "lines end at CR LF, LF and CR");
    const ParsedJournal journal = ParseJournal(text);
    // The reader drops the zeros a crash leaves at the end, and so does the check.
    const QStringList read = SplitTextLines(WithoutZeroPadding(text));
    const QSet<QString> present(read.cbegin(), read.cend());
    // As the text writes them: a hand-made line may hold what a pass would write in the hex form.
    for (const JournalRename& rename : journal.renames) {
        Require(present.contains(kMovingPrefix + rename.oldDn + QStringLiteral("\" -> \"") + rename.newDn + u'"'),
                "a rename read stands in the text");
        if (rename.outcome == JournalRename::Outcome::Ok)
            Require(present.contains(kOkPrefix + rename.newDn + u'"'), "an [OK] read stands in the text");
    }
}

bool HoldsLineEnd(const QString& text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

// Whether every quote of the text is escaped by a backslash, as a directory writes a DN,
// and it ends in no backslash of its own.
bool QuotesEscaped(const QString& dn)
{
    qsizetype backslashes = 0;
    for (const QChar c : dn) {
        if (c == u'"' && backslashes % 2 == 0)
            return false;
        backslashes = c == u'\\' ? backslashes + 1 : 0;
    }
    return backslashes % 2 == 0;
}

// The first part is the server; then three parts by rename: the old DN, the new CN and the outcome
// (its first character: 'o' [OK], 'e' [ERROR], anything else none).
void CheckRoundTrip(const QStringList& parts)
{
    const QString& server = parts[0];
    QStringList lines{QStringLiteral("# server: ") + server, SeparatorLine()};
    QList<JournalRename> written;
    for (qsizetype i = 1; i + 2 < parts.size(); i += 3) {
        const QString& oldDn = parts[i];
        // A rename pass reads its old DN from one line, as the directory writes it.
        if (HoldsLineEnd(oldDn) || HoldsLineEnd(parts[i + 1]) || !QuotesEscaped(oldDn))
            return;
        JournalRename rename{oldDn, QStringLiteral("CN=") + EscapeDnValue(parts[i + 1]) + u',' + GetParentDN(oldDn, 1),
                             JournalRename::Outcome::None, {}};
        lines << MovingLine(rename.oldDn, rename.newDn);
        if (parts[i + 2].startsWith(u'o')) {
            rename.outcome = JournalRename::Outcome::Ok;
            lines << OkLine(rename.newDn);
        } else if (parts[i + 2].startsWith(u'e')) {
            rename.outcome = JournalRename::Outcome::Error;
            lines << ErrorLine(rename.newDn, QStringLiteral("Access is denied."), HRESULT(0x80070005u));
        }
        written << rename;
    }
    for (const QString& line : std::as_const(lines).mid(2))
        Require(!HoldsLineEnd(line) && !line.contains(QChar(0)), "a result line is one line without a NUL");
    if (HoldsLineEnd(server))
        return;
    const ParsedJournal journal = ParseJournal(lines.join(u'\n') + u'\n');
    Require(journal.server == server, "the header's server reads back");
    Require(journal.renames.size() == written.size(), "every rename written reads back");
    for (qsizetype i = 0; i < written.size(); ++i) {
        const JournalRename& read = journal.renames.at(i);
        // The names as the result lines write them.
        Require(read.oldDn == DnForLogLine(written.at(i).oldDn) && read.newDn == DnForLogLine(written.at(i).newDn),
                "a rename reads back");
        Require(read.outcome == written.at(i).outcome, "an outcome reads back");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = lumeran::fuzz::FuzzText(data, size);
    CheckAnyText(text);
    CheckRoundTrip(text.split(u'\x1f'));
    return 0;
}
