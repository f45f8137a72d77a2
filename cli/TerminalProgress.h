// The command line's progress: a percentage on a terminal's stderr, nothing otherwise.
#pragma once

#include "commands/CommandPorts.h"

namespace lumeran::cli {

class TerminalProgress final : public ProgressIndicator {
public:
    TerminalProgress();
    ~TerminalProgress() override;
    void setMaximum(int maximum) override { maximum_ = maximum; }
    void setPosition(int position) override;
    int position() const override { return position_; }
    void repaintNow() override;

private:
    bool toTerminal_;
    int maximum_ = 100;
    int position_ = 0;
    int shownPercent_ = -1;
};

} // namespace lumeran::cli
