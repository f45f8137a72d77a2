// The two moves both commands make on the progress indicator, each drawn at once.
#pragma once

#include "commands/CommandPorts.h"

namespace lumeran {

// One step further.
void AdvanceProgress(ProgressIndicator& progress);

// Straight to the position (0 at the start and the end of a pass).
void ResetProgress(ProgressIndicator& progress, int position = 0);

} // namespace lumeran
