// The search session against a recording fake of the LDAP client: what reaches the
// client, the status, the DN list, and that the session is always closed.
#include "directory/SearchSession.h"
#include "tests/support/FakePlatform.h"

#include <QTest>

using namespace lumeran;
using namespace lumeran::testing;
using namespace Qt::StringLiterals;

class TestSearchSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textsReachTheClientAsTheyAre();
    void failures_data();
    void failures();
    void entriesInServerOrderWithDuplicatesAndNullDn();
    void entriesTogetherWithAFailureCode();
    void textsWithANulAreNotSearched();
};

void TestSearchSession::textsReachTheClientAsTheyAre()
{
    FakeLdapClient client;
    platform::ScopedPlatform<platform::LdapClient> installed(client);
    QStringList dns;
    QCOMPARE(LDAPSearchDNs(QString(), 389, QString(), 1, QString(), dns), 0);
    QVERIFY(!client.inits.front().hostWasNull);
    QCOMPARE(client.inits.front().host, QString());
    QCOMPARE(client.searches.size(), size_t(1));
    const auto& search = client.searches.front();
    QVERIFY(!search.baseWasNull);
    QVERIFY(!search.filterWasNull);
    QVERIFY(search.attributesWereNull); // all attributes
    QCOMPARE(search.attributesOnly, 0u);
    QCOMPARE(search.scope, 1u);

    LDAPSearchDNs(u" srv "_s, 389, u" OU=a, DC=b "_s, 0, u" (cn=*) "_s, dns);
    QCOMPARE(client.inits.back().host, u" srv "_s);
    QCOMPARE(client.searches.back().base, u" OU=a, DC=b "_s);
    QCOMPARE(client.searches.back().filter, u" (cn=*) "_s);
    QCOMPARE(client.versionsSet, (std::vector<qint32>{3, 3}));
    QVERIFY(!client.bindHadNameOrPassword);
    QCOMPARE(client.bindMethod, platform::kLdapAuthNtlm);
}

void TestSearchSession::failures_data()
{
    QTest::addColumn<bool>("initFails");
    QTest::addColumn<quint32>("optionCode");
    QTest::addColumn<quint32>("bindCode");
    QTest::addColumn<bool>("deliversResult");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("binds");
    QTest::addColumn<int>("searches");
    QTest::addColumn<int>("unbinds");
    QTest::newRow("no session handle") << true << 0u << 0u << true << 1 << 0 << 0 << 0;
    QTest::newRow("version refused") << false << 0x59u << 0u << true << 0x59 << 0 << 0 << 1;
    QTest::newRow("server down") << false << 0u << 0x51u << true << 0x51 << 1 << 0 << 1;
    QTest::newRow("bind refused") << false << 0u << 0x31u << true << 0x31 << 1 << 0 << 1;
    QTest::newRow("search without result") << false << 0u << 0u << false << 0 << 1 << 1 << 1;
}

void TestSearchSession::failures()
{
    QFETCH(bool, initFails);
    QFETCH(quint32, optionCode);
    QFETCH(quint32, bindCode);
    QFETCH(bool, deliversResult);
    FakeLdapClient client;
    client.initFails = initFails;
    client.setOptionCode = optionCode;
    client.bindCode = bindCode;
    client.searchDeliversResult = deliversResult;
    client.searchCode = deliversResult ? 0 : 0x20;
    client.entries = {u"CN=a"_s};
    platform::ScopedPlatform<platform::LdapClient> installed(client);

    QStringList dns{u"stale"_s};
    QTEST(LDAPSearchDNs(u"srv"_s, 389, u"DC=x"_s, 2, u"(a=b)"_s, dns), "status");
    QVERIFY(dns.isEmpty()); // no row delivers an entry, not even the one the fake holds
    QTEST(client.binds, "binds");
    QTEST(int(client.searches.size()), "searches");
    QTEST(client.unbinds, "unbinds");
    QCOMPARE(client.resultsFreed, deliversResult && client.searches.size() ? 1 : 0);
}

void TestSearchSession::entriesInServerOrderWithDuplicatesAndNullDn()
{
    FakeLdapClient client;
    client.entries = {u"CN=b,DC=x"_s, u"CN=a,DC=x"_s, std::nullopt, u"CN=b,DC=x"_s};
    platform::ScopedPlatform<platform::LdapClient> installed(client);
    QStringList dns;
    QCOMPARE(LDAPSearchDNs(u"srv"_s, 389, u"DC=x"_s, 2, u"(a=b)"_s, dns), 0);
    QCOMPARE(dns, (QStringList{u"CN=b,DC=x"_s, u"CN=a,DC=x"_s, QString(), u"CN=b,DC=x"_s}));
    QCOMPARE(client.textsFreed, client.textsAllocated);
    QCOMPARE(client.resultsFreed, 1);
    QCOMPARE(client.unbinds, 1);
}

void TestSearchSession::entriesTogetherWithAFailureCode()
{
    FakeLdapClient client;
    client.searchCode = 0x04; // size limit exceeded
    client.entries = {u"CN=1"_s, u"CN=2"_s};
    platform::ScopedPlatform<platform::LdapClient> installed(client);
    QStringList dns;
    QCOMPARE(LDAPSearchDNs(u"srv"_s, 389, u"DC=x"_s, 2, u"(a=b)"_s, dns), 0);
    QCOMPARE(dns, (QStringList{u"CN=1"_s, u"CN=2"_s}));
}

// Zero-terminated, a text with a NUL would reach the client cut short: another server,
// another base. Such a server gets no session, such a base or filter no search.
void TestSearchSession::textsWithANulAreNotSearched()
{
    FakeLdapClient client;
    client.entries = {u"CN=a"_s};
    platform::ScopedPlatform<platform::LdapClient> installed(client);
    QStringList dns;
    SearchOutcome outcome;
    QCOMPARE(LDAPSearchDNs(u"srv\0x"_s, 389, u"DC=x"_s, 2, u"(a=b)"_s, dns, &outcome), 1);
    QCOMPARE(client.inits.size(), size_t(0));
    QCOMPARE(LDAPSearchDNs(u"srv"_s, 389, u"OU=a\0,DC=x"_s, 2, u"(a=b)"_s, dns, &outcome), 0);
    QCOMPARE(outcome.searchCode, 0x59u);
    QCOMPARE(LDAPSearchDNs(u"srv"_s, 389, u"DC=x"_s, 2, u"(a=b)\0"_s, dns, &outcome), 0);
    QCOMPARE(outcome.searchCode, 0x59u);
    QCOMPARE(client.searches.size(), size_t(0));
    QVERIFY(dns.isEmpty());
    QCOMPARE(client.unbinds, 2);
}

QTEST_APPLESS_MAIN(TestSearchSession)
#include "tst_searchsession.moc"
