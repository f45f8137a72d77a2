// What wldap32 is asked to connect to for a server text's URI list: the host list and
// whether it is TLS; ldapi:// and a mixture of plain and TLS are refused.
#include "directory/platform/ldap/ServerText.h"
#include "directory/platform/windows/WldapWire.h"

#include <QTest>

using namespace lumeran::platform;
using namespace Qt::StringLiterals;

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
    QTest::addColumn<bool>("tls");
    QTest::newRow("host") << u"dc01"_s << true << u"dc01:389"_s << false;
    QTest::newRow("host and port") << u"dc01:3268"_s << true << u"dc01:3268"_s << false;
    QTest::newRow("two hosts") << u"dc01 dc02:1389"_s << true << u"dc01:389 dc02:1389"_s << false;
    QTest::newRow("IPv6") << u"[::1]:389"_s << true << u"[::1]:389"_s << false;
    QTest::newRow("ldap URI") << u"ldap://dc01.corp.example.com/"_s << true << u"dc01.corp.example.com"_s << false;
    QTest::newRow("ldaps URI") << u"ldaps://dc01:636"_s << true << u"dc01:636"_s << true;
    QTest::newRow("empty: the user's domain") << QString() << true << QString() << false;
    QTest::newRow("ldapi") << u"ldapi://%2Fvar%2Frun%2Fldapi"_s << false << QString() << false;
    QTest::newRow("plain and TLS") << u"ldap://a ldaps://b"_s << false << QString() << false;
}

void TestWldapHosts::hosts()
{
    QFETCH(QString, server);
    QFETCH(bool, accepted);
    const std::optional<QByteArray> uri = ldapcommon::LdapUriFor(server, 389);
    QVERIFY(uri);
    const std::optional<windowsos::WldapHosts> hosts = windowsos::WldapHostsFor(*uri);
    QCOMPARE(hosts.has_value(), accepted);
    if (!hosts)
        return;
    QTEST(hosts->hosts, "hosts");
    QTEST(hosts->tls, "tls");
}

QTEST_GUILESS_MAIN(TestWldapHosts)
#include "tst_wldaphosts.moc"
