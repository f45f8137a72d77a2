// The end of a rename pass or undo on the command line: its summary on standard error
// and its exit status.
#pragma once

#include "commands/PassTypes.h"

namespace lumeran::cli {

// stopSignal: the signal that stopped the pass, 0 for none. Returns the exit status:
// 128 + the signal when stopped, else 1 when a rename failed (or is predicted to), else 0.
int ReportPass(const PassSummary& summary, bool dryRun, int stopSignal);

} // namespace lumeran::cli
