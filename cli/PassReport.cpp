#include "cli/PassReport.h"

#include "cli/Output.h"

#include <QCoreApplication>

#include <csignal>

namespace lumeran::cli {

int ReportPass(const PassSummary& summary, bool dryRun, int stopSignal)
{
    const QString counts
        = dryRun ? QCoreApplication::translate(
              "lumeran-cli", "lumeran-cli: dry run: %1 to rename, %2 unchanged, %3 predicted to fail, %4 lines skipped\n")
                 : QCoreApplication::translate("lumeran-cli",
                                               "lumeran-cli: %1 renamed, %2 unchanged, %3 failed, %4 lines skipped\n");
    Print(stderr, counts.arg(summary.renamed).arg(summary.unchanged).arg(summary.failed).arg(summary.skipped));
    if (!summary.journalError.isEmpty()) {
        Print(stderr, QStringLiteral("lumeran-cli: ") + summary.journalError + u'\n');
        Print(stderr, QCoreApplication::translate("lumeran-cli",
                                                  "lumeran-cli: stopped, the journal cannot be written: %1 record lines "
                                                  "not attempted\n")
                          .arg(summary.notAttempted));
    }
    // The way back through the journal only when the pass wrote one: a pass refused from
    // its first rename sent nothing, and a dry run writes none.
    if (summary.ticketRefused && !summary.journalPath.isEmpty())
        Print(stderr, QCoreApplication::translate(
                          "lumeran-cli",
                          "lumeran-cli: your Kerberos ticket has expired or is missing, so the directory refused the "
                          "renames that follow it. Get a new ticket with kinit, then undo the pass from its journal, or "
                          "run a new pass on the record lines not renamed.\n"));
    else if (summary.ticketRefused)
        Print(stderr, QCoreApplication::translate(
                          "lumeran-cli",
                          "lumeran-cli: your Kerberos ticket has expired or is missing, so the directory refused the "
                          "renames. Get a new ticket with kinit, then run the pass again.\n"));
    if (!summary.journalError.isEmpty())
        return kExitFailure;
    // A signal that came once every rename was sent stopped nothing, yet the pass ended on
    // it: the status says so, as for a pass that had lines left.
    if (summary.stopped || stopSignal != 0) {
        Print(stderr, QCoreApplication::translate("lumeran-cli", "lumeran-cli: stopped by %1: %2 record lines not attempted\n")
                          .arg(QString::fromLatin1(stopSignal == SIGINT ? "SIGINT" : "SIGTERM"))
                          .arg(summary.notAttempted));
        return 128 + stopSignal;
    }
    return summary.failed > 0 ? kExitFailure : kExitSuccess;
}

} // namespace lumeran::cli
