#include "commands/RenameCommand.h"

#include "commands/ClashPredictor.h"
#include "commands/PassSkeleton.h"
#include "commands/RenamePipeline.h"
#include "commands/ResultLines.h"
#include "directory/ObjectAccess.h"
#include "text/DistinguishedName.h"
#include "text/Fields.h"
#include "text/RecordLine.h"

#include <algorithm>
#include <optional>

namespace lumeran {

namespace {

// A line the rename pass works on: at least two fields and a DN that starts with "CN=".
std::optional<QString> RecordLineDn(const QString& line)
{
    if (CountRecordFields(line) < 2)
        return std::nullopt;
    QString dn = GetRecordField(line, FieldDN);
    if (!dn.startsWith(QStringLiteral("CN="), Qt::CaseSensitive))
        return std::nullopt;
    return dn;
}

int RecordLinesFrom(const QStringList& lines, int first, int end)
{
    int count = 0;
    for (int i = first; i < end; ++i)
        count += RecordLineDn(lines.at(i)) ? 1 : 0;
    return count;
}

} // namespace

QStringList LinesOf(const LogLines& log)
{
    QStringList lines;
    const int n = log.count();
    lines.reserve(std::max(0, n));
    for (int i = 0; i < n; ++i)
        lines << log.line(i);
    return lines;
}

namespace {

// How the rename pass decides one line: skipped, unchanged, a preview's lines, or a rename.
void DecideRenameLine(const RenameInputs& inputs, const RenameOptions& options, RenamePipeline& pipeline, int i)
{
    const QString& line = inputs.lines.at(i);
    const std::optional<QString> recordDn = RecordLineDn(line);
    const QString newName = recordDn ? ExpandCNFormula(inputs.formula, line) : QString();
    if (newName.isEmpty()) {
        pipeline.decided(i, {}, Tally::Skipped);
        return;
    }
    const QString& oldDn = *recordDn;
    const QString parent = GetParentDN(oldDn, 1);
    // Escaped as a DN value: a comma, plus, quote or other special
    // character stays inside the name instead of cutting or corrupting the DN.
    const QString newRelativeName = QStringLiteral("CN=") + EscapeDnValue(newName);
    const QString newDn = newRelativeName + u',' + parent;
    // Decided on values: servers write the same name with different escapes.
    if (EqualIgnoringAsciiCase(FirstRdnValue(oldDn), newName)) {
        pipeline.decided(i, {UnchangedLine(oldDn)}, Tally::Unchanged);
        return;
    }
    if (options.dryRun) {
        const std::optional<HRESULT> predicted = options.clashes ? options.clashes->predict(oldDn, newDn) : std::nullopt;
        QStringList lines{MovingLine(oldDn, newDn)};
        if (predicted)
            lines << ErrorLine(newDn, *predicted);
        pipeline.decided(i, lines, predicted ? Tally::Failed : Tally::Renamed);
        return;
    }
    pipeline.rename(i, oldDn, newDn, newRelativeName);
}

} // namespace

PassSummary RunRenameCommand(const RenameInputs& inputs, LogLines& log, ProgressIndicator& progress,
                             const RenameOptions& options)
{
    const int n = int(inputs.lines.size());
    if (n <= 0)
        return {};
    PassWalk walk;
    walk.server = inputs.server;
    walk.items = n;
    walk.decide = [&](RenamePipeline& pipeline, int i, PassSummary&) { DecideRenameLine(inputs, options, pipeline, i); };
    walk.notAttemptedFrom = [&](int first) { return RecordLinesFrom(inputs.lines, first, n); };
    return RunPass(walk, log, progress, options);
}

} // namespace lumeran
