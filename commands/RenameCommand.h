// The rename command, written once for the window and the command line: each record
// line's object gets the CN its formula gives.
#pragma once

#include "commands/CommandPorts.h"

#include <QString>

#include <functional>

namespace lumeran {

struct RenameOptions {
    // Writes the lines a real pass writes before each directory call, and makes none.
    bool dryRun = false;
};

// Renames every record line's object whose CN changes under the formula, which is
// read anew for each line that reaches it; appends one result line per object.
// Lines appended during the pass are never processed by it.
void RunRenameCommand(const QString& server, const std::function<QString()>& readFormula, LogLines& log,
                      ProgressIndicator& progress, const RenameOptions& options = {});

} // namespace lumeran
