#include "cli/StopSignals.h"

namespace lumeran::cli {

namespace {

volatile std::sig_atomic_t g_received = 0;

void Record(int signal)
{
    g_received = signal;
}

} // namespace

StopSignals::StopSignals()
{
    g_received = 0;
    struct sigaction action {};
    action.sa_handler = Record;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls go on (the rename in flight is waited for); the handler
    // is used once, so a second signal ends the process.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGINT, &action, &previousInt_);
    sigaction(SIGTERM, &action, &previousTerm_);
}

StopSignals::~StopSignals()
{
    sigaction(SIGINT, &previousInt_, nullptr);
    sigaction(SIGTERM, &previousTerm_, nullptr);
}

int StopSignals::received() const
{
    return g_received;
}

} // namespace lumeran::cli
