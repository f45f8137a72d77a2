/*
 * Keeps appended text as lines split by the append rule and, once a stream is set, writes each
 * added line to it at once.
 */
#include "cli/MemoryLog.h"

#include "cli/Output.h"
#include "commands/AppendRule.h"

namespace lumeran::cli {

void MemoryLog::append(const QString& text)
{
    const QStringList added = SplitForAppend(text);
    lines_ << added;
    if (!echo_)
        return;
    for (const QString& line : added)
        Print(echo_, line + u'\n');
    std::fflush(echo_);
}

} // namespace lumeran::cli
