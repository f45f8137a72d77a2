// SIGINT and SIGTERM asking a pass to stop: while an object of this class lives, the
// first of them is only recorded, so the rename in flight completes and is written;
// a second one ends the process as usual. On Windows, Ctrl+C or Ctrl+Break and a closed
// console window count as SIGINT (StopSignalsWindows.cpp).
#pragma once

#include <csignal>
#include <memory>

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
    // What the system had before, given back at the end (StopSignals.cpp,
    // StopSignalsWindows.cpp).
    struct Previous;
    std::unique_ptr<Previous> previous_;
};

} // namespace lumeran::cli
