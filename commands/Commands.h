// The two commands of the program, written once for the window and the command line.
#pragma once

#include "commands/CommandPorts.h"

#include <QString>

#include <functional>

namespace lumeran {

struct SearchInputs {
    QString server;
    int port = 389;
    QString filter;
    QString base;
    int scope = 2;
};

// Fills the log with one user record line per object found. The inputs are read
// once, right after the log is first cleared; isFrench chooses the messages.
void RunSearchCommand(const std::function<SearchInputs()>& readInputs, bool isFrench, LogLines& log,
                      ProgressIndicator& progress, MessagePump& pump);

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
