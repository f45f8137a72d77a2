#include "cli/StopSignals.h"

namespace lumeran::cli {

namespace {

volatile std::sig_atomic_t g_received = 0;

void Record(int signal)
{
    g_received = signal;
}

} // namespace

struct StopSignals::Previous {
    struct sigaction interrupt {};
    struct sigaction terminate {};
};

StopSignals::StopSignals()
    : previous_(std::make_unique<Previous>())
{
    g_received = 0;
    struct sigaction action {};
    action.sa_handler = Record;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls go on (the rename in flight is waited for); the handler
    // is used once, so a second signal ends the process.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGINT, &action, &previous_->interrupt);
    sigaction(SIGTERM, &action, &previous_->terminate);
}

StopSignals::~StopSignals()
{
    sigaction(SIGINT, &previous_->interrupt, nullptr);
    sigaction(SIGTERM, &previous_->terminate, nullptr);
}

int StopSignals::received() const
{
    return g_received;
}

} // namespace lumeran::cli
