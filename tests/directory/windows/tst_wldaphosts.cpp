// What wldap32 is asked to connect to for a server text's URI list: the host list;
// ldapi:// is refused.
#include "directory/platform/ldap/ServerText.h"
#include "directory/platform/windows/WldapWire.h"

#include <QTest>

using namespace lumeran::platform;
using namespace Qt::StringLiterals;

// Each server text goes through LdapUriFor with port 389 first. WldapHostsFor then turns the URI
// list into the host string for wldap32, or refuses it.
class TestWldapHosts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hosts_data();
    void hosts();
};

void TestWldapHosts::hosts_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("hosts");
    // A bare host gets 389 filled in, and several hosts stay separated by spaces (next rows).
    QTest::newRow("host") << u"dc01"_s << true << u"dc01:389"_s;
    QTest::newRow("host and port") << u"dc01:3268"_s << true << u"dc01:3268"_s;
    QTest::newRow("two hosts") << u"dc01 dc02:1389"_s << true << u"dc01:389 dc02:1389"_s;
    QTest::newRow("IPv6") << u"[::1]:389"_s << true << u"[::1]:389"_s;
    // From an ldap or ldaps URI only the host and any typed port are kept. The trailing slash goes
    // and no 389 is added.
    QTest::newRow("ldap URI") << u"ldap://dc01.corp.example.com/"_s << true << u"dc01.corp.example.com"_s;
    QTest::newRow("ldaps URI") << u"ldaps://dc01:636"_s << true << u"dc01:636"_s;
    QTest::newRow("ldaps URI, its default port") << u"ldaps://dc01"_s << true << u"dc01"_s;
    // An empty server gives an empty host string, which leaves the choice to the user's domain.
    QTest::newRow("empty: the user's domain") << QString() << true << QString();
    // ldapi has no host to connect to, so WldapHostsFor refuses it even though LdapUriFor accepted
    // it.
    QTest::newRow("ldapi") << u"ldapi://%2Fvar%2Frun%2Fldapi"_s << false << QString();
}

void TestWldapHosts::hosts()
{
    QFETCH(QString, server);
    QFETCH(bool, accepted);
    const std::optional<QByteArray> uri = ldapcommon::LdapUriFor(server, 389);
    // Every row passes LdapUriFor; refusal is tested only at the wldap32 stage.
    QVERIFY(uri);
    const std::optional<windowsos::WldapHosts> hosts = windowsos::WldapHostsFor(*uri);
    QCOMPARE(hosts.has_value(), accepted);
    if (!hosts)
        return;
    QTEST(hosts->hosts, "hosts");
}

QTEST_GUILESS_MAIN(TestWldapHosts)
#include "tst_wldaphosts.moc"
