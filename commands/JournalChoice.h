// Which journal an undo reads: what makes a text one, and the pass the window's Undo takes
// when the user names none.
#pragma once

#include "commands/JournalParser.h"

#include <QString>

#include <optional>

namespace lumeran {

// Why the text is no journal undo reads, with %1 for its name; empty when it is one:
// a journal with its header, or the log of a pass (its separator line, no header).
QString WhyNotUndone(const ParsedJournal& journal);

// The newest journal of a rename pass in the directory that no undo journal there names
// as the one it read; nothing when there is none. Journals are named by their start time,
// so the newest is the last by name.
std::optional<QString> LastPassToUndo(const QString& directory);

} // namespace lumeran
