// Undoing a rename pass from its journal (or its saved log): last first, each object
// the pass renamed gets its old CN back, after a check of where it stands now.
#pragma once

#include "commands/CommandPorts.h"
#include "commands/RenameCommand.h"
#include "commands/JournalParser.h"

namespace lumeran {

struct UndoOptions {
    // Reads the directory for the checks, writes the lines a real undo writes before
    // each rename, and renames nothing.
    bool dryRun = false;
    // Asked before each rename: true ends the undo there.
    std::function<bool()> stopRequested;
};

// Appends the separator, then for each rename the pass made ([OK], or no outcome and
// the object now under its new DN), last first: the [MOVING] line back and its
// outcome; [-----] for an object already back under its old name; an [ERROR] line,
// and nothing done, for an object no longer under either name. Renames that failed
// in the pass count as skipped.
PassSummary RunUndoCommand(const QString& server, const ParsedJournal& journal, LogLines& log,
                           ProgressIndicator& progress, const UndoOptions& options = {});

} // namespace lumeran
