// SIGINT and SIGTERM asking a pass to stop: while an object of this class lives, the
// first of them is only recorded, so the rename in flight completes and is written;
// a second one ends the process as usual. On Windows, Ctrl+C or Ctrl+Break and a closed
// console window count as SIGINT (StopSignalsWindows.cpp).
#pragma once

#include <csignal>

namespace lumeran::cli {

class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal received, 0 while none was.
    int received() const;

private:
#ifndef _WIN32
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
#endif
};

} // namespace lumeran::cli
