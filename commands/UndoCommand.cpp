#include "commands/UndoCommand.h"

#include "commands/ProgressSteps.h"
#include "commands/ResultLines.h"
#include "directory/ObjectAccess.h"
#include "text/DistinguishedName.h"

namespace lumeran {

namespace {

// Our words: the directory's own "no such object" would not say that the object was
// only looked for, and left alone.
const QString kGoneMessage = QStringLiteral(
    "the object is under neither name: renamed or deleted since the pass, left as it is");

} // namespace

PassSummary RunUndoCommand(const QString& server, const ParsedJournal& journal, LogLines& log,
                           ProgressIndicator& progress, const UndoOptions& options)
{
    PassSummary summary;
    QList<JournalRename> undone;
    for (auto it = journal.renames.crbegin(); it != journal.renames.crend(); ++it) {
        if (it->outcome == JournalRename::Outcome::Error)
            ++summary.skipped;
        else
            undone << *it;
    }
    progress.setMaximum(int(undone.size()));
    ResetProgress(progress);
    log.append(SeparatorLine());

    for (qsizetype i = 0; i < undone.size(); ++i) {
        if (options.stopRequested && options.stopRequested()) {
            summary.stopped = true;
            summary.notAttempted = int(undone.size() - i);
            break;
        }
        AdvanceProgress(progress);
        const JournalRename& rename = undone.at(i);
        // Each line is checked, whatever its outcome says: a rename without an outcome
        // may or may not have happened, and anyone may have changed the name since.
        const HRESULT atNew = ProbeDirectoryObject(server, rename.newDn);
        if (atNew == kNoSuchObject) {
            const HRESULT atOld = ProbeDirectoryObject(server, rename.oldDn);
            if (atOld == 0) {
                log.append(UnchangedLine(rename.oldDn));
                ++summary.unchanged;
            } else {
                log.append(atOld == kNoSuchObject ? ErrorLine(rename.newDn, kGoneMessage, kNoSuchObject)
                                                  : ErrorLine(rename.oldDn, atOld));
                ++summary.failed;
            }
            continue;
        }
        if (atNew != 0) {
            log.append(ErrorLine(rename.oldDn, atNew));
            ++summary.failed;
            continue;
        }
        log.append(MovingLine(rename.newDn, rename.oldDn));
        if (options.dryRun) {
            ++summary.renamed;
            continue;
        }
        const HRESULT status = RenameDirectoryObject(server, rename.newDn, FirstDnElement(rename.oldDn));
        log.append(status == 0 ? OkLine(rename.oldDn) : ErrorLine(rename.oldDn, status));
        ++(status == 0 ? summary.renamed : summary.failed);
    }
    ResetProgress(progress);
    return summary;
}

} // namespace lumeran
