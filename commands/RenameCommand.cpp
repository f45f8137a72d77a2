#include "commands/RenameCommand.h"

#include "commands/ClashPredictor.h"
#include "commands/ProgressSteps.h"
#include "commands/RenameJournal.h"
#include "commands/RenameStep.h"
#include "commands/ResultLines.h"
#include "directory/ObjectAccess.h"
#include "text/DistinguishedName.h"
#include "text/Fields.h"
#include "text/RecordLine.h"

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

int RecordLinesFrom(const LogLines& log, int first, int end)
{
    int count = 0;
    for (int i = first; i < end; ++i)
        count += RecordLineDn(log.line(i)) ? 1 : 0;
    return count;
}

} // namespace

PassSummary RunRenameCommand(const QString& server, const std::function<QString()>& readFormula, LogLines& log,
                             ProgressIndicator& progress, const RenameOptions& options)
{
    PassSummary summary;
    const int n = log.count();
    if (n <= 0)
        return summary;
    progress.setMaximum(n);
    ResetProgress(progress);
    try {
        log.append(SeparatorLine());
    } catch (const JournalError& error) {
        summary.journalError = QString::fromUtf8(error.what());
        summary.notAttempted = RecordLinesFrom(log, 0, n);
        return summary;
    }

    for (int i = 0; i < n; ++i) {
        if (options.stopRequested && options.stopRequested()) {
            summary.stopped = true;
            summary.notAttempted = RecordLinesFrom(log, i, n);
            break;
        }
        AdvanceProgress(progress);
        const QString line = log.line(i);
        const std::optional<QString> recordDn = RecordLineDn(line);
        const QString newName = recordDn ? ExpandCNFormula(readFormula(), line) : QString();
        if (newName.isEmpty()) {
            ++summary.skipped;
            continue;
        }
        const QString& oldDn = *recordDn;
        const QString parent = GetParentDN(oldDn, 1);

        // The new name is escaped as a DN value, so a comma or another special
        // character stays inside the name instead of cutting or corrupting the DN.
        const QString newRelativeName = QStringLiteral("CN=") + EscapeDnValue(newName);
        const QString newDn = newRelativeName + u',' + parent;
        bool attempted = false;
        try {
            // Decided on values: servers write the same name with different escapes.
            if (EqualIgnoringAsciiCase(FirstRdnValue(oldDn), newName)) {
                ++summary.unchanged;
                attempted = true;
                log.append(UnchangedLine(oldDn));
                continue;
            }
            if (options.dryRun) {
                log.append(MovingLine(oldDn, newDn));
                const std::optional<HRESULT> predicted = options.clashes ? options.clashes->predict(oldDn, newDn)
                                                                         : std::nullopt;
                if (predicted)
                    log.append(ErrorLine(newDn, *predicted));
                ++(predicted ? summary.failed : summary.renamed);
                continue;
            }
            SendRename(server, {oldDn, newDn, newRelativeName, {}}, options.keepIdentity, log, summary, attempted);
        } catch (const JournalError& error) {
            // Stopped as a signal stops it, with the reason.
            summary.journalError = QString::fromUtf8(error.what());
            summary.notAttempted = RecordLinesFrom(log, attempted ? i + 1 : i, n);
            break;
        }
    }
    ResetProgress(progress);
    return summary;
}

} // namespace lumeran
