#include "directory/platform/linux/PipeSignal.h"

#include <cerrno>
#include <ctime>
#include <pthread.h>

namespace lumeran::platform::linuxos {

namespace {

sigset_t PipeOnly()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    return set;
}

bool PipePending()
{
    sigset_t pending;
    sigemptyset(&pending);
    return sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
}

} // namespace

PipeSignalHeld::PipeSignalHeld()
{
    const sigset_t pipe = PipeOnly();
    pthread_sigmask(SIG_BLOCK, &pipe, &previousMask_);
    pendingBefore_ = PipePending();
}

PipeSignalHeld::~PipeSignalHeld()
{
    // The caller may still read errno from the call held.
    const int savedErrno = errno;
    if (!pendingBefore_ && PipePending()) {
        const sigset_t pipe = PipeOnly();
        const timespec now{};
        while (sigtimedwait(&pipe, nullptr, &now) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
    errno = savedErrno;
}

} // namespace lumeran::platform::linuxos
