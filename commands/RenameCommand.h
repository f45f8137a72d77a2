// The rename command, written once for the window and the command line: each record
// line's object gets the CN its formula gives.
#pragma once

#include "commands/CommandPorts.h"
#include "commands/PassTypes.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace lumeran {

class ClashPredictor;

// What a rename pass works on, taken once when it starts: whatever the user types or
// clicks while it runs changes nothing of the pass under way.
struct RenameInputs {
    QString server;
    QString formula;
    // The log's lines at the start; the pass's own lines are appended after them.
    QStringList lines;
};

// The log's lines as they stand now.
QStringList LinesOf(const LogLines& log);

struct RenameOptions : PassOptions {
    // With a dry run: also writes the [ERROR] line a real pass would get for a rename
    // onto a name already taken (or of an object that is not there).
    ClashPredictor* clashes = nullptr;
};

// Renames every record line's object whose CN changes under the formula and appends
// one result line per object to the log. A line the pass cannot keep in its journal
// stops the pass (journalError), after the outcome of the rename in flight has reached
// the log.
PassSummary RunRenameCommand(const RenameInputs& inputs, LogLines& log, ProgressIndicator& progress,
                             const RenameOptions& options = {});

} // namespace lumeran
