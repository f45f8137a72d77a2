// The renames of a pass (or of an undo) with several in flight on the kept connection,
// the reads of their objects sent ahead of them, and the pass's result lines written in
// its own order, as a pass that sends one rename after the other writes them. A read or
// a rename that shares a name with a rename not yet answered waits for it, so the
// directory ends as it would one by one.
#pragma once

#include "commands/CommandPorts.h"
#include "commands/PassTypes.h"
#include "directory/RenamesInFlight.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <deque>
#include <exception>
#include <functional>
#include <variant>

namespace lumeran {

class RenamePipeline {
public:
    // The identity read of an object: 0 and the identity, or the failure.
    struct Read {
        HRESULT status = 0;
        QString identity;
    };
    // What a line comes to once its reads are answered: its lines decided, the rename sent
    // with the object's identity kept before its [MOVING] line (empty without a record),
    // or one more read (of one of its own names) before it is judged again.
    struct DecidedLines {
        QStringList lines;
        Tally tally = Tally::Failed;
    };
    struct SendRename {
        QString identity;
    };
    struct ReadAlso {
        QString dn;
    };
    using Verdict = std::variant<DecidedLines, SendRename, ReadAlso>;
    using Judge = std::function<Verdict(const QList<Read>& reads)>;

    // depth: renames in flight at most; 1 sends each after the answer to the one before.
    RenamePipeline(const QString& server, LogLines& log, PassRecord* record, int depth, PassSummary& summary);

    // Lines known without the directory for the line at lineIndex (none: it is skipped).
    void decided(int lineIndex, const QStringList& lines, Tally tally);
    // fromDn gets newRelativeName; the log says [MOVING] fromDn -> toDn, then the outcome for toDn.
    // With a record, the object's identity is read first and kept before its [MOVING]
    // line; an object whose identity cannot be read is sent no rename, its [ERROR] line
    // says why.
    void rename(int lineIndex, const QString& fromDn, const QString& toDn, const QString& newRelativeName);
    // The identities under the DNs of reads are read, then judge tells what the line
    // comes to (a rename of fromDn as above, or lines decided).
    void lookUp(int lineIndex, const QString& fromDn, const QString& toDn, const QString& newRelativeName,
                const QStringList& reads, Judge judge);
    // Sends what waits and writes every outcome.
    void finish();
    // Nothing more is sent: what waits is dropped, every rename in flight is answered and
    // written. The line index of the first line dropped, or -1 when none was.
    int stop();
    // After a JournalError while the pass was at line current of total: the index of the
    // first line no rename was tried for (the first one dropped, else the one after
    // current, whose own outcome is written).
    int firstNotAttempted(int current, int total) const
    {
        return firstDropped_ >= 0 ? firstDropped_ : std::min(current + 1, total);
    }

private:
    // Where a line stands. A rename waits for its names (nothing sent or waiting before it
    // shares one), then its reads go and it waits for their answers, then for its turn to be
    // sent, then for the answer: so reads and renames see the directory as the pass one by
    // one leaves it. A line whose lines are known without the directory is decided at once.
    enum class Stage {
        Decided,         // its lines are known: written in its turn
        WaitingForNames, // a rename whose reads wait for a line before it sharing a name
        Reading,         // its reads went (its names are claimed); answers awaited
        Read,            // judged a rename, ready to be sent (its names still claimed)
        Sent,            // its rename is in flight
        Answered,        // its rename's outcome is known: written in its turn
    };
    struct Entry {
        int lineIndex = -1;
        Stage stage = Stage::Decided;
        QStringList lines; // decided lines
        Tally tally = Tally::Skipped;
        QString fromDn;
        QString toDn;
        QString newRelativeName;
        QString identity; // empty without a record
        QStringList keys;
        HRESULT status = 0;
        QStringList reads;   // the DNs whose identities it waits for
        QList<Read> answers; // in the order of reads
        Judge judge;

        bool isRename() const { return stage != Stage::Decided; }
        bool claimsNames() const { return stage == Stage::Reading || stage == Stage::Read; }
        bool written() const { return stage == Stage::Decided || stage == Stage::Answered; }
    };

    // The names held by lines of the pass: a count per name key, so a name two lines hold
    // stays held until both let it go.
    class NameLocks {
    public:
        bool anyHeld(const QStringList& keys) const;
        void take(const QStringList& keys);
        void release(const QStringList& keys);
        void clear() { held_.clear(); }

    private:
        QHash<QString, int> held_;
    };

    template <class Step> void guarded(Step step);
    void advance(bool finishing);
    void sendReads();
    void leaveWaiting(Entry* entry);
    bool readsPending(int first) const;
    void collectRead();
    void apply(Entry* entry);
    int sendGroup();
    void collectOldest();
    void writeOut();
    void writeAttempts();
    void write(const QString& line);
    void count(Tally tally);

    LogLines& log_;
    PassRecord* record_;
    bool recordFailed_ = false;
    int firstDropped_ = -1;
    QString server_;
    const int depth_;
    const int lowWater_; // a new group is sent once no more than this many are in flight
    PassSummary& summary_;
    RenamesInFlight inFlight_;
    std::deque<Entry> entries_; // not yet written, in the pass's order
    std::deque<Entry*> waiting_; // renames not yet sent, in the pass's order
    std::deque<Entry*> sent_;    // renames in flight, oldest first
    std::deque<Entry*> reading_; // one per identity read in flight, oldest first
    NameLocks busy_;             // the names of the renames in flight
    NameLocks claimed_;          // the names of the waiting lines whose reads went
    qsizetype readAhead_ = 0;    // those lines: the first ones of waiting_
};

} // namespace lumeran
