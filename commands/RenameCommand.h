// The rename command, written once for the window and the command line: each record
// line's object gets the CN its formula gives.
#pragma once

#include "commands/CommandPorts.h"
#include "commands/Defaults.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace lumeran {

class ClashPredictor;
class PassRecord;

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

struct RenameOptions {
    // Writes the lines a real pass writes before each directory call, and renames nothing.
    bool dryRun = false;
    // With a dry run: also writes the [ERROR] line a real pass would get for a rename
    // onto a name already taken (or of an object that is not there).
    ClashPredictor* clashes = nullptr;
    // Asked before each line: true ends the pass there; no further rename is sent, and
    // the renames in flight are answered and written.
    std::function<bool()> stopRequested;
    // Renames in flight at most; 1 sends each after the answer to the one before.
    int inFlight = kDefaultRenamesInFlight;
    // A real pass's journal: the attempts are on it before they are sent.
    PassRecord* record = nullptr;
    // Handed control between lines, so a window stays responsive.
    MessagePump* pump = nullptr;
};

// What a pass did, for its summary. In a dry run renamed counts the renames it
// would send that no error is predicted for.
struct PassSummary {
    int renamed = 0;
    int unchanged = 0;
    int failed = 0;
    int skipped = 0;      // lines that gave no result line
    int notAttempted = 0; // record lines left when the pass was stopped
    bool stopped = false;
    // The journal could not keep a line: the pass stopped there, every outcome of a
    // rename sent is in the log. The reason, for the user; empty otherwise.
    QString journalError;
    // A rename failed because the user's Kerberos ticket is missing or has expired.
    bool ticketRefused = false;
    // Where the pass's journal was written; empty when it made none (a dry run, or a
    // pass that sent no rename).
    QString journalPath;
};

// Renames every record line's object whose CN changes under the formula and appends
// one result line per object to the log. A line the pass cannot keep in its journal
// stops the pass (journalError), after the outcome of the rename in flight has reached
// the log.
PassSummary RunRenameCommand(const RenameInputs& inputs, LogLines& log, ProgressIndicator& progress,
                             const RenameOptions& options = {});

} // namespace lumeran
