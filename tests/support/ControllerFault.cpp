#include "tests/support/ControllerFault.h"

#include <QFile>
#include <QProcess>

#include <csignal>

namespace lumeran::testing {

namespace {

const QString kTable = QStringLiteral("lumeran_fault");

// Samba's process group, which the fixture writes down when it starts the controller.
pid_t ControllerProcessGroup()
{
    QFile file(qEnvironmentVariable("LUMERAN_TEST_DIR") + QStringLiteral("/run/dc.pgid"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return pid_t(file.readAll().trimmed().toInt());
}

bool SignalController(int signal)
{
    const pid_t group = ControllerProcessGroup();
    return group > 1 && ::kill(-group, signal) == 0;
}

bool Run(const QString& program, const QStringList& arguments)
{
    return QProcess::execute(program, arguments) == 0;
}

} // namespace

ControllerFault::ControllerFault(Fault fault, std::chrono::milliseconds deadline)
    : fault_(fault)
{
    switch (fault_) {
    case Fault::Frozen:
        inEffect_ = SignalController(SIGSTOP);
        break;
    case Fault::DroppingPackets:
        // The test runs as root inside the fixture's own network namespace: the rule
        // reaches no other traffic. One nft command is one transaction: all of it or nothing.
        inEffect_ = Run(QStringLiteral("nft"), {QStringLiteral("add table inet %1; "
                                                               "add chain inet %1 input { type filter hook input priority 0 ; }; "
                                                               "add rule inet %1 input tcp dport 389 drop")
                                                    .arg(kTable)});
        break;
    case Fault::Stopped:
        inEffect_ = Run(qEnvironmentVariable("LUMERAN_TEST_DC_STOP"), {});
        break;
    }
    if (inEffect_ && deadline > std::chrono::milliseconds::zero()) {
        watchdog_ = std::thread([this, deadline] {
            std::unique_lock lock(mutex_);
            if (!ended_.wait_for(lock, deadline, [this] { return !inEffect_; }))
                endLocked();
        });
    }
}

ControllerFault::~ControllerFault()
{
    end();
    if (watchdog_.joinable())
        watchdog_.join();
}

bool ControllerFault::inEffect() const
{
    const std::lock_guard lock(mutex_);
    return inEffect_;
}

bool ControllerFault::end()
{
    std::lock_guard lock(mutex_);
    const bool ended = endLocked();
    ended_.notify_all();
    return ended;
}

bool ControllerFault::endLocked()
{
    if (!inEffect_)
        return true;
    inEffect_ = false;
    switch (fault_) {
    case Fault::Frozen:
        return SignalController(SIGCONT);
    case Fault::DroppingPackets:
        return Run(QStringLiteral("nft"), {QStringLiteral("delete table inet %1").arg(kTable)});
    case Fault::Stopped:
        return Run(qEnvironmentVariable("LUMERAN_TEST_DC_START"), {});
    }
    return false;
}

} // namespace lumeran::testing
