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
    if (summary.stopped) {
        Print(stderr, QCoreApplication::translate("lumeran-cli", "lumeran-cli: stopped by %1: %2 record lines not attempted\n")
                          .arg(QString::fromLatin1(stopSignal == SIGINT ? "SIGINT" : "SIGTERM"))
                          .arg(summary.notAttempted));
        return 128 + stopSignal;
    }
    return summary.failed > 0 ? kExitFailure : kExitSuccess;
}

} // namespace lumeran::cli
