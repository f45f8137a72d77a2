// A domain controller of the fixture that stops answering for the scope of one object,
// then answers again: its processes frozen (SIGSTOP of Samba's process group), or the
// packets to its LDAP port dropped by a firewall rule of the test's own namespace, or
// the controller stopped and started again. A test whose own thread may hang on the
// controller (the window's) gives a deadline: the fault then ends by itself at the
// deadline, so that the hang ends and the test can fail on the time it took.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace lumeran::testing {

enum class Fault { Frozen, DroppingPackets, Stopped };

class ControllerFault {
public:
    explicit ControllerFault(Fault fault, std::chrono::milliseconds deadline = std::chrono::milliseconds::zero());
    ~ControllerFault();
    ControllerFault(const ControllerFault&) = delete;
    ControllerFault& operator=(const ControllerFault&) = delete;

    bool inEffect() const;
    // Ends the fault before the scope does; false when the controller did not come back.
    bool end();

private:
    bool endLocked();

    Fault fault_;
    mutable std::mutex mutex_;
    std::condition_variable ended_;
    bool inEffect_ = false;
    std::thread watchdog_;
};

} // namespace lumeran::testing
