// Undoing a rename pass from its journal (or its saved log): last first, each object
// the pass renamed gets its old CN back, after a check of where it stands now.
#pragma once

#include "commands/CommandPorts.h"
#include "commands/PassTypes.h"
#include "commands/JournalParser.h"

namespace lumeran {

// An undo's options are a pass's: dryRun reads the directory for the checks and renames
// nothing; the record keeps the identity of each object before its rename is sent.
struct UndoOptions : PassOptions {};

// Appends the separator, then for each rename the journal holds, last first, after a
// look-up of where the object stands: the [MOVING] line back and its outcome for the
// object the pass renamed, still under its new name; [-----] for an object still or
// again under its old name; an [ERROR] line, and nothing sent, for a line no pass
// writes (not a CN, another container, the same name, no identity in a journal that
// keeps them), for an object under neither name, and for another object than the one
// the pass renamed under the new name (told by the identity the journal kept). A
// journal without identities is undone by the rest of the rules; a rename without
// [OK] there is undone only when the old name is free. A rename whose outcome is a
// definite failure ([ERROR] with a code that IsUncertainOutcome does not name) changed
// nothing: it counts as skipped, and is not looked up. A rename never answered
// (uncertain) is checked like one with [OK]. Each look-up waits for the renames in
// flight that touch its names.
PassSummary RunUndoCommand(const QString& server, const ParsedJournal& journal, LogLines& log,
                           ProgressIndicator& progress, const UndoOptions& options = {});

} // namespace lumeran
