#include "commands/RenameCommand.h"

#include "commands/ClashPredictor.h"
#include "commands/ProgressSteps.h"
#include "commands/RenameJournal.h"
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

PassSummary RunRenameCommand(const RenameInputs& inputs, LogLines& log, ProgressIndicator& progress,
                             const RenameOptions& options)
{
    using Tally = RenamePipeline::Tally;
    PassSummary summary;
    const QStringList& lines = inputs.lines;
    const int n = int(lines.size());
    if (n <= 0)
        return summary;
    progress.setMaximum(n);
    ResetProgress(progress);
    PassRecord* record = options.dryRun ? nullptr : options.record;
    RenamePipeline pipeline(inputs.server, log, record, options.inFlight, summary);
    int i = 0;
    try {
        pipeline.decided(-1, {SeparatorLine()}, Tally::Uncounted);
        for (; i < n; ++i) {
            if (options.pump)
                options.pump->pump();
            if (options.stopRequested && options.stopRequested()) {
                const int firstDropped = pipeline.stop();
                summary.stopped = true;
                summary.notAttempted = RecordLinesFrom(lines, firstDropped >= 0 ? firstDropped : i, n);
                break;
            }
            AdvanceProgress(progress);
            const QString& line = lines.at(i);
            const std::optional<QString> recordDn = RecordLineDn(line);
            const QString newName = recordDn ? ExpandCNFormula(inputs.formula, line) : QString();
            if (newName.isEmpty()) {
                pipeline.decided(i, {}, Tally::Skipped);
                continue;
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
                continue;
            }
            if (options.dryRun) {
                const std::optional<HRESULT> predicted = options.clashes ? options.clashes->predict(oldDn, newDn)
                                                                         : std::nullopt;
                QStringList lines{MovingLine(oldDn, newDn)};
                if (predicted)
                    lines << ErrorLine(newDn, *predicted);
                pipeline.decided(i, lines, predicted ? Tally::Failed : Tally::Renamed);
                continue;
            }
            pipeline.rename(i, oldDn, newDn, newRelativeName);
        }
        if (!summary.stopped)
            pipeline.finish();
    } catch (const JournalError& error) {
        // A journal that could not be created: no rename was sent.
        if (record && !record->opened())
            throw;
        // Stopped as a signal stops it, with the reason; every outcome of a rename sent
        // is in the log.
        summary.journalError = QString::fromUtf8(error.what());
        summary.notAttempted = RecordLinesFrom(lines, pipeline.firstNotAttempted(i, n), n);
    }
    ResetProgress(progress);
    return summary;
}

} // namespace lumeran
