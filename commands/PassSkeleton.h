// The one walk every pass makes (rename, preview, undo): it writes the separator, pumps
// before each item, stops on request, moves the progress, counts what was not attempted
// and stops on a journal failure. Each kind of pass says only how it decides an item.
#pragma once

#include "commands/CommandPorts.h"
#include "commands/PassTypes.h"

#include <functional>

namespace lumeran {

class RenamePipeline;

struct PassWalk {
    // The server the renames and reads go to.
    QString server;
    // How many items the pass walks (the progress's maximum).
    int items = 0;
    // Decides item i: hands it to the pipeline as decided lines, a rename or a look-up.
    std::function<void(RenamePipeline& pipeline, int item, PassSummary& summary)> decide;
    // How many of the items from this one on count as not attempted when the pass stops.
    std::function<int(int first)> notAttemptedFrom;
};

// A record that cannot be created throws JournalError out of here, with no rename sent.
PassSummary RunPass(const PassWalk& walk, LogLines& log, ProgressIndicator& progress, const PassOptions& options);

} // namespace lumeran
