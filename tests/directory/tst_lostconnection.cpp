// A session whose server closed the connection: writing to it (a bind, the unbind
// that closes it) fails like any lost connection instead of ending the process with
// SIGPIPE. The server is a local socket that accepts, then closes.
#include "directory/platform/linux/LdapConnection.h"

#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace lumeran::platform::linuxos;

namespace {

bool PipePending()
{
    sigset_t pending;
    sigemptyset(&pending);
    return sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
}

bool PipeBlocked()
{
    sigset_t mask;
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    return sigismember(&mask, SIGPIPE) == 1;
}

// A listening socket at path; accept() then gives the connection's server side.
class LocalListener {
public:
    explicit LocalListener(const QByteArray& path)
        : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, path.constData(), sizeof address.sun_path);
        listening_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
                     && ::listen(fd_, 1) == 0;
    }
    ~LocalListener() { ::close(fd_); }
    bool listening() const { return listening_; }
    // Accepts the waiting connection and closes it at once.
    bool acceptAndClose() const
    {
        const int accepted = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        return accepted >= 0 && ::close(accepted) == 0;
    }

private:
    int fd_;
    bool listening_ = false;
};

} // namespace

class TestLostConnection : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writingToAClosedConnectionFailsQuietly();
};

void TestLostConnection::writingToAClosedConnectionFailsQuietly()
{
    QVERIFY(signal(SIGPIPE, SIG_DFL) != SIG_ERR); // as in the programs: SIGPIPE ends the process
    const QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("ldapi")));
    const LocalListener server(path);
    QVERIFY(server.listening());

    const QByteArray uri = "ldapi://" + QUrl::toPercentEncoding(QString::fromLocal8Bit(path));
    const std::optional<lumeran::platform::ldapcommon::BindProtection> protection =
        lumeran::platform::ldapcommon::BindProtectionFor(uri);
    QVERIFY(protection);
    LdapHandle ld = OpenLdapSession(uri, *protection);
    QVERIFY(ld);
    QCOMPARE(ldap_connect(ld.get()), LDAP_SUCCESS);
    QVERIFY(server.acceptAndClose());

    // The bind's request meets the closed connection.
    QCOMPARE(BindAsCurrentUser(ld.get(), *protection), LDAP_SERVER_DOWN);
    // Closing the session writes an unbind to it.
    ld.reset();

    QVERIFY(!PipePending());
    QVERIFY(!PipeBlocked());
}

QTEST_GUILESS_MAIN(TestLostConnection)
#include "tst_lostconnection.moc"
