/*
 * Builds the closing line of a pass from the PassSummary counts and the pass kind. A translated
 * template is chosen by kind and by whether the pass stopped, then filled with the four counts.
 * The line is prefixed with "//" so later passes read it as a comment. Except after a preview, it
 * ends with where the journal is.
 */
#include "commands/SummaryLine.h"

#include <QCoreApplication>
#include <QDir>

namespace lumeran {

namespace {

// A record line needs ";" between its fields: a journal path holding one is shown with
// it written as %3B, so the line stays a comment for every later pass.
QString ShownPath(const QString& path)
{
    // Each ";" becomes "%3B", so a path "a;b.log" shows as "a%3Bb.log".
    return QDir::toNativeSeparators(path).replace(u';', QStringLiteral("%3B"));
}

} // namespace

QString SummaryLine(const PassSummary& summary, PassKind kind)
{
    QString counts;
    switch (kind) {
    case PassKind::Rename:
        counts = summary.stopped
            ? QCoreApplication::translate("SummaryLine",
                                          "Pass stopped: %1 renamed, %2 unchanged, %3 failed, %4 not attempted.")
            : QCoreApplication::translate("SummaryLine",
                                          "Pass done: %1 renamed, %2 unchanged, %3 failed, %4 not attempted.");
        break;
    case PassKind::Undo:
        counts = summary.stopped
            ? QCoreApplication::translate("SummaryLine",
                                          "Undo stopped: %1 renamed back, %2 unchanged, %3 failed, %4 not attempted.")
            : QCoreApplication::translate("SummaryLine",
                                          "Undo done: %1 renamed back, %2 unchanged, %3 failed, %4 not attempted.");
        break;
    case PassKind::Preview:
        counts = QCoreApplication::translate(
            "SummaryLine", "Preview, nothing sent: %1 to rename, %2 unchanged, %3 predicted to fail, %4 not attempted.");
        break;
    case PassKind::UndoPreview:
        counts = QCoreApplication::translate(
            "SummaryLine", "Undo preview, nothing sent: %1 to rename back, %2 unchanged, %3 failed, %4 not attempted.");
        break;
    }
    // Each arg fills the lowest remaining placeholder, so the counts go in order: renamed,
    // unchanged, failed, not attempted.
    QString line = QStringLiteral("// ")
        + counts.arg(summary.renamed).arg(summary.unchanged).arg(summary.failed).arg(summary.notAttempted);
    // A preview's line ends after its counts and names no journal.
    if (kind == PassKind::Preview || kind == PassKind::UndoPreview)
        return line;
    line += u' ';
    // An empty journalPath is reported as no rename sent.
    line += summary.journalPath.isEmpty() ? QCoreApplication::translate("SummaryLine", "No journal: no rename was sent.")
                     : QCoreApplication::translate("SummaryLine",
                                          "Journal: %1").arg(ShownPath(summary.journalPath));
    return line;
}

} // namespace lumeran
