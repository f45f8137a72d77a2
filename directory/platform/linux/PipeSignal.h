// libldap writes to its sockets with plain send(), so a write to a connection the
// server has closed (a controller stopped or restarted, often while a session is
// being unbound) raises SIGPIPE, whose default action ends the process at once: no
// outcome line, no summary. Held around each call into libldap, PipeSignalHeld keeps
// that signal from this thread and takes it back, so the call fails like any lost
// connection (LDAP_SERVER_DOWN). The rest of the program keeps the default action:
// a command line writing into a closed pipe still ends as usual.
#pragma once

#include <signal.h>

namespace lumeran::platform::linuxos {

class PipeSignalHeld {
public:
    PipeSignalHeld();
    ~PipeSignalHeld();
    PipeSignalHeld(const PipeSignalHeld&) = delete;
    PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

private:
    sigset_t previousMask_;
    bool pendingBefore_ = false; // a SIGPIPE that was not ours: it is left pending
};

} // namespace lumeran::platform::linuxos
