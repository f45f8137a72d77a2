#include "commands/RenamePipeline.h"

#include "commands/ClashPredictor.h"
#include "commands/JournalParser.h"
#include "commands/RenameJournal.h"
#include "commands/ResultLines.h"

#include <algorithm>

namespace lumeran {

RenamePipeline::RenamePipeline(const QString& server, LogLines& log, PassRecord* record, int depth,
                               PassSummary& summary)
    : log_(log), record_(record), server_(server), depth_(std::max(1, depth)), lowWater_(std::max(1, depth) / 2), summary_(summary),
      inFlight_(server)
{
}

// A journal that fails stops the pass as a signal does: nothing more is sent, the
// renames in flight are answered and their outcomes reach the log; then the error goes on.
template <class Step>
void RenamePipeline::guarded(Step step)
{
    try {
        step();
    } catch (const JournalError&) {
        recordFailed_ = true;
        const int dropped = stop();
        if (firstDropped_ < 0)
            firstDropped_ = dropped;
        throw;
    } catch (...) {
        // Any other failure ends the pass where it is: the attempts made stay visible.
        writeAttempts();
        throw;
    }
}

void RenamePipeline::decided(int lineIndex, const QStringList& lines, Tally tally)
{
    Entry entry;
    entry.lineIndex = lineIndex;
    entry.lines = lines;
    entry.tally = tally;
    entries_.push_back(std::move(entry));
    guarded([this] { writeOut(); });
}

void RenamePipeline::rename(int lineIndex, const QString& fromDn, const QString& toDn,
                            const QString& newRelativeName, const QString& identity)
{
    QString kept = identity;
    if (record_ && kept.isEmpty()) {
        HRESULT unread = 0;
        guarded([&] {
            // The object under fromDn once the renames before this one are answered.
            settle({fromDn});
            unread = ReadObjectIdentity(server_, fromDn, kept);
        });
        // A directory that gives its objects no identity (not Active Directory) is
        // renamed all the same; its undo goes by the names alone.
        if (unread == kEAdsPropertyNotFound) {
            unread = 0;
            kept = kNoIdentity;
        }
        if (unread != 0) {
            summary_.ticketRefused = summary_.ticketRefused || TicketRefused(unread);
            decided(lineIndex, {MovingLine(fromDn, toDn), ErrorLine(toDn, unread)}, Tally::Failed);
            return;
        }
    }
    Entry entry;
    entry.lineIndex = lineIndex;
    entry.isRename = true;
    entry.fromDn = fromDn;
    entry.toDn = toDn;
    entry.newRelativeName = newRelativeName;
    entry.identity = kept;
    entry.keys = {DnKey(fromDn), DnKey(toDn)};
    entries_.push_back(std::move(entry));
    waiting_.push_back(&entries_.back());
    guarded([this] {
        for (;;) {
            if (inFlight_.count() > lowWater_) {
                collectOldest();
            } else if (int(waiting_.size()) >= depth_ - inFlight_.count()) {
                if (sendGroup() == 0)
                    collectOldest();
            } else {
                break;
            }
        }
    });
}

void RenamePipeline::settle(const QStringList& dns)
{
    QStringList keys;
    for (const QString& dn : dns)
        keys << DnKey(dn);
    const bool waits = std::any_of(waiting_.cbegin(), waiting_.cend(), [&](const Entry* e) {
        return std::any_of(keys.cbegin(), keys.cend(), [&](const QString& k) { return e->keys.contains(k); });
    });
    guarded([&] {
        if (waits)
            drain();
        while (busy(keys))
            collectOldest();
    });
}

void RenamePipeline::finish()
{
    guarded([this] { drain(); });
}

int RenamePipeline::stop()
{
    int firstDropped = -1;
    if (!waiting_.empty()) {
        const Entry* first = waiting_.front();
        waiting_.clear();
        while (!entries_.empty() && &entries_.back() != first)
            entries_.pop_back();
        firstDropped = first->lineIndex;
        entries_.pop_back();
    }
    while (!sent_.empty())
        collectOldest();
    return firstDropped;
}

bool RenamePipeline::busy(const QStringList& keys) const
{
    return std::any_of(keys.cbegin(), keys.cend(), [&](const QString& k) { return busyKeys_.value(k) > 0; });
}

void RenamePipeline::mark(const QStringList& keys, int change)
{
    for (const QString& key : keys)
        busyKeys_[key] += change;
}

// The next renames that may go (up to the room left, up to the first that shares a name
// with one in flight), their [MOVING] lines put on disk together, then sent.
int RenamePipeline::sendGroup()
{
    QList<Entry*> group;
    const int room = depth_ - inFlight_.count();
    for (Entry* entry : waiting_) {
        if (group.size() == room || busy(entry->keys))
            break;
        mark(entry->keys, +1);
        group << entry;
    }
    if (group.isEmpty())
        return 0;
    if (record_ && !recordFailed_) {
        QStringList moving;
        for (const Entry* entry : group) {
            if (!entry->identity.isEmpty())
                moving << IdentityLine(entry->fromDn, entry->identity);
            moving << MovingLine(entry->fromDn, entry->toDn);
        }
        try {
            record_->attempts(moving);
        } catch (...) {
            for (const Entry* entry : group)
                mark(entry->keys, -1);
            throw;
        }
    }
    for (Entry* entry : group) {
        entry->attempted = true;
        inFlight_.send(entry->fromDn, entry->newRelativeName);
        sent_.push_back(entry);
        waiting_.pop_front();
    }
    return int(group.size());
}

void RenamePipeline::collectOldest()
{
    Entry* entry = sent_.front();
    sent_.pop_front();
    entry->status = inFlight_.next();
    entry->answered = true;
    mark(entry->keys, -1);
    writeOut();
}

// Writes every entry at the front whose lines are known.
void RenamePipeline::writeOut()
{
    while (!entries_.empty() && (!entries_.front().isRename || entries_.front().answered)) {
        const Entry entry = std::move(entries_.front());
        entries_.pop_front();
        if (entry.isRename) {
            count(entry.status == 0 ? Tally::Renamed : Tally::Failed);
            summary_.ticketRefused = summary_.ticketRefused || TicketRefused(entry.status);
            log_.append(MovingLine(entry.fromDn, entry.toDn));
            write(entry.status == 0 ? OkLine(entry.toDn) : ErrorLine(entry.toDn, entry.status));
        } else {
            count(entry.tally);
            for (const QString& line : entry.lines)
                write(line);
        }
    }
}

// The lines known so far, and the [MOVING] line of each rename sent without an answer.
void RenamePipeline::writeAttempts()
{
    recordFailed_ = true; // the journal has the attempts already
    for (const Entry& entry : entries_) {
        if (entry.isRename && !entry.attempted)
            break;
        if (!entry.isRename) {
            for (const QString& line : entry.lines)
                log_.append(line);
        } else {
            log_.append(MovingLine(entry.fromDn, entry.toDn));
            if (entry.answered)
                log_.append(entry.status == 0 ? OkLine(entry.toDn) : ErrorLine(entry.toDn, entry.status));
        }
    }
    entries_.clear();
    waiting_.clear();
    sent_.clear();
}

void RenamePipeline::drain()
{
    while (!waiting_.empty() || !sent_.empty()) {
        if (waiting_.empty() || sendGroup() == 0)
            collectOldest();
    }
}

// The log first: a line the journal cannot take has still been shown.
void RenamePipeline::write(const QString& line)
{
    log_.append(line);
    if (record_ && !recordFailed_)
        record_->result(line);
}

void RenamePipeline::count(Tally tally)
{
    switch (tally) {
    case Tally::Renamed: ++summary_.renamed; break;
    case Tally::Unchanged: ++summary_.unchanged; break;
    case Tally::Failed: ++summary_.failed; break;
    case Tally::Skipped: ++summary_.skipped; break;
    case Tally::Uncounted: break;
    }
}

} // namespace lumeran
