// SIGINT and SIGTERM held for the scope of a change sent to the directory. A signal
// that arrives while the change waits for its answer would otherwise cut libldap's
// wait short, and a change the server made would read as a lost connection. Held, the
// signal is delivered when the scope ends, once the answer is in: the pass writes the
// true outcome and stops after it.
#pragma once

#include <signal.h>

namespace lumeran::platform::linuxos {

class StopSignalsHeld {
public:
    StopSignalsHeld();
    ~StopSignalsHeld();
    StopSignalsHeld(const StopSignalsHeld&) = delete;
    StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

private:
    sigset_t previousMask_;
};

} // namespace lumeran::platform::linuxos
