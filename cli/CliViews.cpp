#include "cli/CliViews.h"

#include "commands/AppendRule.h"
#include "commands/ProgressRule.h"

#include <cstdio>
#include <unistd.h>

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

TerminalProgress::TerminalProgress()
    : toTerminal_(isatty(STDERR_FILENO) == 1)
{
}

TerminalProgress::~TerminalProgress()
{
    if (toTerminal_ && shownPercent_ >= 0)
        std::fputs("\r     \r", stderr);
}

void TerminalProgress::setPosition(int position)
{
    position_ = ClampProgressPosition(position, maximum_);
}

void TerminalProgress::repaintNow()
{
    if (!toTerminal_)
        return;
    const int percent = maximum_ > 0 ? int(qint64(position_) * 100 / maximum_) : 0;
    if (percent == shownPercent_)
        return;
    shownPercent_ = percent;
    std::fprintf(stderr, "\r%3d%%", percent);
    std::fflush(stderr);
}

} // namespace lumeran::cli
