#include "directory/platform/linux/StopSignalsHeld.h"

#include <cerrno>
#include <pthread.h>

namespace lumeran::platform::linuxos {

StopSignalsHeld::StopSignalsHeld()
{
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, &previousMask_);
}

StopSignalsHeld::~StopSignalsHeld()
{
    // A handler run on unblocking may change errno; the caller may still read it.
    const int savedErrno = errno;
    pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
    errno = savedErrno;
}

} // namespace lumeran::platform::linuxos
