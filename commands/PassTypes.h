// What every pass (rename, preview, undo) shares: its options, the tally of its lines, its
// summary and the record it keeps besides the log (its journal). The pass engine and its
// callers include this one header.
#pragma once

#include "commands/CommandPorts.h"
#include "commands/Defaults.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace lumeran {

// What one line of a pass counts as in its summary.
enum class Tally { Renamed, Unchanged, Failed, Skipped, Uncounted };

// What a real pass keeps of its lines besides the log: its journal.
class PassRecord {
public:
    virtual ~PassRecord() = default;
    // Whether the record exists yet: one that cannot be created stops the pass before
    // any rename is sent.
    virtual bool opened() const = 0;
    // The [MOVING] lines of renames about to be sent, each after its object's identity
    // line: on disk before it returns.
    virtual void attempts(const QStringList& lines) = 0;
    // Any other line, once the log has it.
    virtual void result(const QString& line) = 0;
};

struct PassOptions {
    // Reads what the pass needs from the directory, writes the lines a real pass writes
    // before each rename, and renames nothing.
    bool dryRun = false;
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

} // namespace lumeran
