// A real rename pass, or undo, with its journal: the journal is created just before the
// first rename is sent and holds every result line and the identity of every object sent
// a rename. One that cannot be created throws JournalError and no rename is sent; one
// that cannot be written stops the pass (PassSummary::journalError) and no further
// rename is sent.
#pragma once

#include "commands/RenameCommand.h"
#include "commands/UndoCommand.h"

namespace lumeran {

// journalPath empty: a new file in the journal directory. An empty log runs no pass
// and a pass that sends no rename creates no journal.
PassSummary RunJournaledRename(const QString& journalPath, const RenameInputs& inputs, LogLines& log,
                               ProgressIndicator& progress, const RenameOptions& options = {});

// undoOf names the journal read, for the header.
PassSummary RunJournaledUndo(const QString& journalPath, const QString& undoOf, const QString& server,
                             const ParsedJournal& journal, LogLines& log, ProgressIndicator& progress,
                             const UndoOptions& options = {});

} // namespace lumeran
