// One rename sent by a pass or an undo, from its [MOVING] line to its outcome line,
// written once for both.
#pragma once

#include "commands/CommandPorts.h"
#include "commands/RenameCommand.h"

#include <QString>

namespace lumeran {

struct RenameStep {
    QString oldDn;
    QString newDn;
    QString newRelativeName;
    // The object's identity when the caller has read it already; else it is read here
    // when the pass keeps identities.
    QString identity;
};

// With keepIdentity, the object's identity is kept before the [MOVING] line; an object
// whose identity cannot be read is sent no rename, and its [ERROR] line says why. Then
// the [MOVING] line, the rename, its outcome line; the outcome is counted in summary.
// attempted tells whether the [MOVING] line was written: a line the log cannot keep
// throws JournalError, and no rename is sent after a [MOVING] line it could not keep.
void SendRename(const QString& server, const RenameStep& step, const KeepIdentity& keepIdentity, LogLines& log,
                PassSummary& summary, bool& attempted);

} // namespace lumeran
