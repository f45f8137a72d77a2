#include "cli/MemoryLog.h"

#include "commands/AppendRule.h"

namespace lumeran::cli {

void MemoryLog::append(const QString& text)
{
    const QStringList added = SplitForAppend(text);
    lines_ << added;
    if (!echo_)
        return;
    for (const QString& line : added)
        std::fputs((line + u'\n').toUtf8().constData(), echo_);
    std::fflush(echo_);
}

} // namespace lumeran::cli
