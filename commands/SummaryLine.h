// The one line the window writes at the end of a pass, a preview or an undo: what it did
// and where its journal is. It reads as a comment in the log ("//"), and no pass takes
// it for a record line.
#pragma once

#include "commands/PassTypes.h"

#include <QString>

namespace lumeran {

enum class PassKind { Rename, Preview, Undo, UndoPreview };

QString SummaryLine(const PassSummary& summary, PassKind kind);

} // namespace lumeran
