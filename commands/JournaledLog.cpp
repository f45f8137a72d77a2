/*
 * Sends each appended text to both the log and the journal, choosing which gets it first by
 * whether any of its split lines starts as a [MOVING] line.
 */
#include "commands/JournaledLog.h"

#include "commands/AppendRule.h"
#include "commands/JournalParser.h"
#include "commands/ResultLines.h"

namespace lumeran {

void JournaledLog::append(const QString& text)
{
    const QStringList lines = SplitForAppend(text);
    const bool sendsARename = std::any_of(lines.cbegin(), lines.cend(),
                                          [](const QString& line) { return line.startsWith(kMovingPrefix); });
    if (sendsARename) {
        // Journal first: if this write throws, the log append below is never reached.
        journal_.write(lines, true);
        log_.append(text);
        return;
    }
    log_.append(text);
    journal_.write(lines, false);
}

void JournaledLog::keepIdentity(const QString& dn, const QString& identity)
{
    journal_.write({IdentityLine(dn, identity)}, false);
}

} // namespace lumeran
