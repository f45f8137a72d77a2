/*
 * Moves the progress indicator one step or to a given position, repainting immediately after each
 * move.
 */
#include "commands/ProgressSteps.h"

namespace lumeran {

void AdvanceProgress(ProgressIndicator& progress)
{
    progress.setPosition(progress.position() + 1);
    progress.repaintNow();
}

void ResetProgress(ProgressIndicator& progress, int position)
{
    progress.setPosition(position);
    progress.repaintNow();
}

} // namespace lumeran
