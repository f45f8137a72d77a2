#include "cli/StopSignals.h"

#include <windows.h>

#include <atomic>

namespace lumeran::cli {

namespace {

std::atomic<int> g_received{0};
// Set while no pass runs, so that a closed console waits for the pass in flight.
HANDLE g_passEnded = nullptr;

// How long Windows lets a closed console's process finish before it ends it.
constexpr DWORD kCloseGraceMs = 4500;

BOOL WINAPI Record(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        // The first asks the pass to stop; a second ends the process as usual.
        return g_received.exchange(SIGINT) == 0;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        // The process ends when this returns: the rename in flight is written first.
        g_received = SIGINT;
        WaitForSingleObject(g_passEnded, kCloseGraceMs);
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

// The console's handlers are added to and taken from a list: nothing to keep.
struct StopSignals::Previous {};

StopSignals::StopSignals()
{
    g_received = 0;
    if (g_passEnded)
        ResetEvent(g_passEnded);
    else
        g_passEnded = CreateEventW(nullptr, TRUE, FALSE, nullptr); // kept for the process
    SetConsoleCtrlHandler(Record, TRUE);
}

StopSignals::~StopSignals()
{
    SetEvent(g_passEnded);
    SetConsoleCtrlHandler(Record, FALSE);
}

int StopSignals::received() const
{
    return g_received;
}

} // namespace lumeran::cli
