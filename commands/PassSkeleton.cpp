#include "commands/PassSkeleton.h"

#include "commands/ProgressSteps.h"
#include "commands/RenameJournal.h"
#include "commands/RenamePipeline.h"
#include "commands/ResultLines.h"

namespace lumeran {

PassSummary RunPass(const PassWalk& walk, LogLines& log, ProgressIndicator& progress, const PassOptions& options)
{
    PassSummary summary;
    progress.setMaximum(walk.items);
    ResetProgress(progress);
    PassRecord* record = options.dryRun ? nullptr : options.record;
    RenamePipeline pipeline(walk.server, log, record, options.inFlight, summary);
    int i = 0;
    try {
        pipeline.decided(-1, {SeparatorLine()}, Tally::Uncounted);
        for (; i < walk.items; ++i) {
            if (options.pump)
                options.pump->pump();
            if (options.stopRequested && options.stopRequested()) {
                const int firstDropped = pipeline.stop();
                summary.stopped = true;
                summary.notAttempted = walk.notAttemptedFrom(firstDropped >= 0 ? firstDropped : i);
                break;
            }
            AdvanceProgress(progress);
            walk.decide(pipeline, i, summary);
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
        summary.notAttempted = walk.notAttemptedFrom(pipeline.firstNotAttempted(i, walk.items));
    }
    ResetProgress(progress);
    return summary;
}

} // namespace lumeran
