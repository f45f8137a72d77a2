#include "commands/RenamePipeline.h"

#include "commands/JournalParser.h"
#include "commands/RenameJournal.h"
#include "commands/ResultLines.h"
#include "text/DistinguishedName.h"

#include <algorithm>

namespace lumeran {

bool RenamePipeline::NameLocks::anyHeld(const QStringList& keys) const
{
    return std::any_of(keys.cbegin(), keys.cend(), [&](const QString& k) { return held_.value(k) > 0; });
}

void RenamePipeline::NameLocks::take(const QStringList& keys)
{
    for (const QString& key : keys)
        ++held_[key];
}

void RenamePipeline::NameLocks::release(const QStringList& keys)
{
    for (const QString& key : keys) {
        if (--held_[key] <= 0)
            held_.remove(key);
    }
}

RenamePipeline::RenamePipeline(const QString& server, LogLines& log, PassRecord* record, int depth,
                               PassSummary& summary)
    : log_(log), record_(record), server_(server), depth_(std::max(1, depth)), lowWater_(std::max(1, depth) / 2), summary_(summary),
      // Reads go up to half the depth together: a group's reads are answered in one
      // search while the other half of the renames are still in flight.
      inFlight_(server, std::max(1, depth / 2))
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
                            const QString& newRelativeName)
{
    if (!record_) {
        lookUp(lineIndex, fromDn, toDn, newRelativeName, {}, [](const QList<Read>&) -> Verdict { return SendRename{}; });
        return;
    }
    lookUp(lineIndex, fromDn, toDn, newRelativeName, {fromDn},
           [this, fromDn, toDn](const QList<Read>& reads) -> Verdict {
               HRESULT unread = reads.front().status;
               QString identity = reads.front().identity;
               // A directory that gives its objects no identity (not Active Directory) is
               // renamed all the same; its undo goes by the names alone.
               if (unread == kEAdsPropertyNotFound) {
                   unread = 0;
                   identity = kNoIdentity;
               }
               if (unread != 0) {
                   summary_.ticketRefused = summary_.ticketRefused || TicketRefused(unread);
                   return DecidedLines{{MovingLine(fromDn, toDn), ErrorLine(toDn, unread)}, Tally::Failed};
               }
               return SendRename{identity};
           });
}

void RenamePipeline::lookUp(int lineIndex, const QString& fromDn, const QString& toDn,
                            const QString& newRelativeName, const QStringList& reads, Judge judge)
{
    Entry entry;
    entry.lineIndex = lineIndex;
    entry.stage = Stage::WaitingForNames;
    entry.fromDn = fromDn;
    entry.toDn = toDn;
    entry.newRelativeName = newRelativeName;
    entry.keys = {DnKey(fromDn), DnKey(toDn)};
    entry.reads = reads;
    entry.judge = std::move(judge);
    entries_.push_back(std::move(entry));
    Entry* added = &entries_.back();
    waiting_.push_back(added);
    guarded([this] { advance(false); });
}

void RenamePipeline::finish()
{
    guarded([this] { advance(true); });
}

int RenamePipeline::stop()
{
    // The reads in flight are answered (none is made again); the lines that wait for
    // them are dropped below.
    while (!reading_.empty()) {
        reading_.pop_front();
        inFlight_.dropIdentityRead();
    }
    int firstDropped = -1;
    if (!waiting_.empty()) {
        const Entry* first = waiting_.front();
        waiting_.clear();
        readAhead_ = 0;
        claimed_.clear();
        while (!entries_.empty() && &entries_.back() != first)
            entries_.pop_back();
        firstDropped = first->lineIndex;
        entries_.pop_back();
    }
    while (!sent_.empty())
        collectOldest();
    return firstDropped;
}

// Returns once the caller may add a line (the lines waiting do not fill the depth), or,
// finishing, once every line is written. The reads of the lines that wait go ahead while
// renames are in flight; a group goes once no more than lowWater_ renames are in flight
// and the reads of the lines it would take are answered.
void RenamePipeline::advance(bool finishing)
{
    for (;;) {
        sendReads();
        if (finishing ? waiting_.empty() && sent_.empty() : int(waiting_.size()) < depth_)
            return;
        if (inFlight_.count() > lowWater_ || waiting_.empty())
            collectOldest();
        else if (readsPending(depth_ - inFlight_.count()))
            collectRead();
        else if (sendGroup() == 0)
            collectOldest();
    }
}

// Each line's reads go once nothing sent or waiting before it shares a name with it.
// The lines whose reads went are the first readAhead_ of waiting_: a line is never
// blocked once its reads went, since the lines before it only leave. A line with nothing
// to read is judged as its names are claimed.
void RenamePipeline::sendReads()
{
    while (readAhead_ < qsizetype(waiting_.size())) {
        Entry* entry = waiting_.at(readAhead_);
        if (busy_.anyHeld(entry->keys) || claimed_.anyHeld(entry->keys))
            return;
        entry->stage = Stage::Reading;
        ++readAhead_;
        claimed_.take(entry->keys);
        for (const QString& dn : entry->reads) {
            inFlight_.sendIdentityRead(dn);
            reading_.push_back(entry);
        }
        if (entry->reads.isEmpty())
            apply(entry); // a line decided here leaves waiting_ and readAhead_ with it
    }
}

// The entry leaves waiting_ (to be sent, or decided), letting its claimed names go.
void RenamePipeline::leaveWaiting(Entry* entry)
{
    waiting_.erase(std::find(waiting_.begin(), waiting_.end(), entry));
    if (entry->claimsNames()) {
        --readAhead_;
        claimed_.release(entry->keys);
    }
}

// Whether a line among the next ones a group would take still waits for a read's answer.
bool RenamePipeline::readsPending(int room) const
{
    const auto end = waiting_.cbegin() + std::min(qsizetype(room), qsizetype(waiting_.size()));
    return std::any_of(waiting_.cbegin(), end, [](const Entry* e) { return e->stage == Stage::Reading; });
}

void RenamePipeline::collectRead()
{
    Entry* entry = reading_.front();
    reading_.pop_front();
    Read read;
    read.status = inFlight_.nextIdentity(read.identity);
    entry->answers << read;
    if (entry->answers.size() == entry->reads.size())
        apply(entry);
}

// The line's verdict, once its reads are answered: a rename ready to go, one more read,
// or its lines.
void RenamePipeline::apply(Entry* entry)
{
    Verdict verdict = entry->judge(entry->answers);
    if (const auto* more = std::get_if<ReadAlso>(&verdict)) {
        // Nothing before the line touches its names since its first reads went.
        entry->reads << more->dn;
        inFlight_.sendIdentityRead(more->dn);
        reading_.push_back(entry);
        return;
    }
    if (const auto* send = std::get_if<SendRename>(&verdict)) {
        entry->identity = send->identity;
        entry->stage = Stage::Read;
        return;
    }
    auto& decided = std::get<DecidedLines>(verdict);
    leaveWaiting(entry);
    entry->stage = Stage::Decided;
    entry->lines = std::move(decided.lines);
    entry->tally = decided.tally;
    writeOut();
}

// The next renames that may go (up to the room left, up to the first that shares a name
// with one in flight or waits for a read), their [MOVING] lines put on disk together,
// then sent.
int RenamePipeline::sendGroup()
{
    QList<Entry*> group;
    const int room = depth_ - inFlight_.count();
    for (Entry* entry : waiting_) {
        if (group.size() == room || entry->stage != Stage::Read || busy_.anyHeld(entry->keys))
            break;
        busy_.take(entry->keys);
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
                busy_.release(entry->keys);
            throw;
        }
    }
    for (Entry* entry : group) {
        leaveWaiting(entry);
        entry->stage = Stage::Sent;
        sent_.push_back(entry);
        inFlight_.send(entry->fromDn, entry->newRelativeName);
    }
    return int(group.size());
}

void RenamePipeline::collectOldest()
{
    Entry* entry = sent_.front();
    sent_.pop_front();
    entry->status = inFlight_.next();
    entry->stage = Stage::Answered;
    busy_.release(entry->keys);
    writeOut();
}

// Writes every entry at the front whose lines are known.
void RenamePipeline::writeOut()
{
    while (!entries_.empty() && entries_.front().written()) {
        const Entry entry = std::move(entries_.front());
        entries_.pop_front();
        if (entry.isRename()) {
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
        if (entry.stage != Stage::Decided && entry.stage != Stage::Sent && entry.stage != Stage::Answered)
            break;
        if (!entry.isRename()) {
            for (const QString& line : entry.lines)
                log_.append(line);
        } else {
            log_.append(MovingLine(entry.fromDn, entry.toDn));
            if (entry.stage == Stage::Answered)
                log_.append(entry.status == 0 ? OkLine(entry.toDn) : ErrorLine(entry.toDn, entry.status));
        }
    }
    entries_.clear();
    waiting_.clear();
    readAhead_ = 0;
    claimed_.clear();
    sent_.clear();
    reading_.clear();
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
