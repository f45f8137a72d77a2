/*
 * Shows a pass's progress as a percentage rewritten in place on stderr, only when stderr is a
 * terminal.
 */
#include "cli/TerminalProgress.h"

#include "commands/ProgressRule.h"

#include <QtGlobal>

#include <cstdio>
#include <unistd.h>

namespace lumeran::cli {

TerminalProgress::TerminalProgress()
    : toTerminal_(isatty(STDERR_FILENO) == 1)
{
}

TerminalProgress::~TerminalProgress()
{
    // Erases the percentage only when one was written.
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
    // Worked in 64 bits so position times 100 cannot overflow: 250 of 1000 shows 25%, and a
    // maximum of 0 shows 0%.
    const int percent = maximum_ > 0 ? int(qint64(position_) * 100 / maximum_) : 0;
    if (percent == shownPercent_)
        return;
    shownPercent_ = percent;
    std::fprintf(stderr, "\r%3d%%", percent);
    std::fflush(stderr);
}

} // namespace lumeran::cli
