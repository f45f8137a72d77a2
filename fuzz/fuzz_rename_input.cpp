// Rename input: a record file's bytes read into lines as lumeran-cli reads them, then a
// dry-run pass over them with a formula: one result line per object, each a single log
// line that the journal reader reads back with both names in one container.
#include "commands/AppendRule.h"
#include "commands/JournalParser.h"
#include "commands/RenameCommand.h"
#include "fuzz/FuzzText.h"
#include "text/DistinguishedName.h"
#include "text/Fields.h"
#include "text/RecordLine.h"

#include <algorithm>

using namespace lumeran;
using lumeran::fuzz::Require;

namespace {

// The log as lumeran-cli keeps it: lines in memory, appended text split by the append rule.
class Log final : public LogLines {
public:
    explicit Log(QStringList lines)
        : lines_(std::move(lines))
    {
    }
    void clear() override { lines_.clear(); }
    void append(const QString& text) override { lines_ << SplitForAppend(text); }
    int count() const override { return int(lines_.size()); }
    QString line(int index) const override { return lines_.at(index); }
    const QStringList& lines() const { return lines_; }

private:
    QStringList lines_;
};

class Progress final : public ProgressIndicator {
public:
    void setMaximum(int maximum) override { maximum_ = maximum; }
    void setPosition(int position) override { position_ = std::clamp(position, 0, maximum_); }
    int position() const override { return position_; }
    void repaintNow() override {}

private:
    int maximum_ = 0;
    int position_ = 0;
};

bool IsRecord(const QString& line)
{
    return CountRecordFields(line) >= 2 && GetRecordField(line, FieldDN).startsWith(QStringLiteral("CN="));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList parts = lumeran::fuzz::FuzzParts(lumeran::fuzz::FuzzText(data, size), 2);
    const QString& formula = parts[0];
    const QStringList input = SplitTextLines(parts[1]);
    for (const QString& line : input)
        Require(!line.contains(u'\r') && !line.contains(u'\n'), "an input line holds no line end");

    Log log(input);
    Progress progress;
    RenameOptions dryRun;
    dryRun.dryRun = true;
    RunRenameCommand({QString(), formula, input}, log, progress, dryRun);

    const QStringList output = log.lines().mid(input.size());
    if (input.isEmpty()) {
        Require(output.isEmpty(), "no line, no pass");
        return 0;
    }
    Require(!output.isEmpty() && output.first() == QString(112, u'#'), "the pass starts with its separator");
    qsizetype next = 1;
    QStringList moving;
    for (const QString& line : input) {
        if (!IsRecord(line))
            continue;
        const QString name = ExpandCNFormula(formula, line);
        if (name.isEmpty())
            continue;
        Require(next < output.size(), "every object gets a result line");
        const QString& result = output.at(next++);
        Require(!result.contains(QChar(0)), "a result line holds no NUL");
        const QString oldDn = GetRecordField(line, FieldDN);
        // A result line shows a DN as the log line writes it: a tab, a NUL, a line break in the hex form.
        const QString shownDn = DnForLogLine(oldDn);
        if (result.startsWith(QStringLiteral("[-----] "))) {
            Require(result == QStringLiteral("[-----] ") + shownDn, "an unchanged line names the object");
            continue;
        }
        Require(result.startsWith(QStringLiteral("[MOVING] \"")), "a dry run writes [-----] or [MOVING]");
        moving << result;
        const ParsedJournal read = ParseJournal(result);
        Require(read.renames.size() == 1, "a [MOVING] line reads back");
        if ((oldDn + u'"').contains(QStringLiteral("\" -> \"")))
            continue; // the reader may cut the line at the old DN's own arrow
        const JournalRename& rename = read.renames.first();
        Require(rename.oldDn == shownDn, "the [MOVING] line names the object");
        Require(GetParentDN(rename.newDn, 1) == GetParentDN(shownDn, 1), "a rename stays in its container");
        Require(FirstRdnValue(rename.newDn) == name, "the new CN is the formula's name");
    }
    Require(next == output.size(), "no other line");
    return 0;
}
