// The directory services against the real AD domain controller of the fixture:
// searches, attribute reads, renames as the Administrator and as an ordinary user,
// and the discovery of the domain.
#include "directory/Environment.h"
#include "directory/ObjectAccess.h"
#include "directory/SearchSession.h"
#include "directory/platform/Platform.h"
#include "directory/platform/linux/LinuxPlatform.h"
#include "tests/support/TestDomain.h"
#include "text/DistinguishedName.h"

#include <QScopeGuard>
#include <QTest>

using namespace lumeran;
using namespace lumeran::testing;
using namespace Qt::StringLiterals;

namespace {

// A Linux platform of the test's own, in use for its life, its search store bounded
// at storeBytes.
struct OwnPlatform {
    explicit OwnPlatform(qsizetype storeBytes) { linuxPlatform.ldap.searchStore.setBound(storeBytes); }
    qsizetype entriesHeld() const { return linuxPlatform.ldap.searchStore.entryCount(); }

    platform::linuxos::LinuxPlatform linuxPlatform;
    platform::ScopedPlatform<platform::LdapClient> client{linuxPlatform.ldap.ldapClient};
    platform::ScopedPlatform<platform::ObjectAccess> objects{linuxPlatform.ldap.objects};
};

// What a caller gets from reading the attribute: its text, or the conversion failure.
QString ReadOutcome(const QString& server, const QString& dn, const QString& attribute)
{
    try {
        return u"text: "_s + ReadObjectAttribute(server, dn, attribute);
    } catch (const VariantConversionError& failure) {
        return u"failure: "_s + QString::fromUtf8(failure.what());
    }
}

QStringList ReadEverything(const QString& server, const QStringList& dns, const QStringList& attributes)
{
    QStringList outcomes;
    for (const QString& dn : dns) {
        for (const QString& attribute : attributes)
            outcomes << dn + u' ' + attribute + u' ' + ReadOutcome(server, dn, attribute);
    }
    return outcomes;
}

} // namespace

class TestDirectoryDomain : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void subtreeSearchListsEveryUserInServerOrder();
    void pagedSearchDeliversEveryEntry();
    void scopesAndFailures_data();
    void scopesAndFailures();
    void kerberosReasons();
    void serverTexts();
    void nulInANameReachesNoObject();
    void namesBeyondTheBasicPlane();
    void unreachableServer();
    void attributeReads();
    void multiValuedAttributeIsNoText();
    void readsAreNeverServedToAnotherIdentity();
    void searchStoreGivesTheSameValues_data();
    void searchStoreGivesTheSameValues();
    void searchStoreGoesWithTheNextSearchAndARename();
    void renameAsAdministrator();
    void renameRefusedForAnOrdinaryUser();
    void renameToAnExistingNameFails();
    void renamesAndReadsInFlightAreAnsweredInTheOrderSent();
    void readsOfOneContainerTogetherAnswerAsEachAlone();
    void primaryDomainAndDefaultServer();

private:
    TestDomain domain_;
};

void TestDirectoryDomain::initTestCase()
{
    domain_ = TestDomain::fromEnvironment();
    if (domain_.server.isEmpty())
        QSKIP("needs the AD domain fixture (tests/fixtures/ad-domain)");
}

void TestDirectoryDomain::subtreeSearchListsEveryUserInServerOrder()
{
    QStringList dns;
    QCOMPARE(LDAPSearchDNs(domain_.server, 389, domain_.base, ScopeSubtree, u"(ObjectClass=user)"_s, dns), 0);
    QCOMPARE(dns.size(), domain_.users.size() + domain_.bulkUsers);
    QCOMPARE(dns, TestDomain::ldapsearchDns(domain_.base, u"(ObjectClass=user)"_s));
    for (const FixedUser& user : domain_.users)
        QVERIFY2(dns.contains(user.dn), qPrintable(user.dn));
}

void TestDirectoryDomain::pagedSearchDeliversEveryEntry()
{
    if (domain_.bulkUsers < 1000)
        QSKIP("needs a domain with many users (--users 2500)");
    platform::linuxos::KerberosIdentity identity;
    platform::linuxos::OpenLdapWire wire(identity);
    platform::ldapcommon::PagedLdapClient client(wire);
    client.setPageSize(300);
    const platform::ScopedPlatform<platform::LdapClient> smallPages(client);
    QStringList dns;
    QCOMPARE(LDAPSearchDNs(domain_.server, 389, domain_.base, ScopeSubtree, u"(ObjectClass=user)"_s, dns), 0);
    const int expected = int(domain_.users.size()) + domain_.bulkUsers;
    QCOMPARE(dns.size(), expected);
    QVERIFY(client.lastSearchPageCount() >= expected / 300);
    QCOMPARE(QSet<QString>(dns.begin(), dns.end()).size(), expected); // no entry twice
    QVERIFY(dns.contains(u"CN=user%1,"_s.arg(domain_.bulkUsers, 5, 10, QChar(u'0')) + domain_.base));
}

void TestDirectoryDomain::scopesAndFailures_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<int>("scope");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("count");
    QTest::addColumn<quint32>("searchCode");
    const QString base = qEnvironmentVariable("LUMERAN_TEST_BASE");
    const int users = 9 + qEnvironmentVariableIntValue("LUMERAN_TEST_USERS");
    QTest::newRow("base scope on a user") << u"CN=jdoe,"_s + base << int(ScopeBase) << u"(ObjectClass=user)"_s << 1 << 0u;
    QTest::newRow("base scope on the OU") << base << int(ScopeBase) << u"(ObjectClass=user)"_s << 0 << 0u;
    QTest::newRow("one level") << base << int(ScopeOneLevel) << u"(ObjectClass=user)"_s << users << 0u;
    QTest::newRow("one level, everything") << base << int(ScopeOneLevel) << u"(objectClass=*)"_s << users << 0u;
    QTest::newRow("filter matching nothing") << base << int(ScopeSubtree) << u"(sAMAccountName=nobody)"_s << 0 << 0u;
    QTest::newRow("bad filter") << base << int(ScopeSubtree) << u"((("_s << 0 << 0x57u;
    QTest::newRow("missing base") << u"OU=Missing,"_s + base << int(ScopeSubtree) << u"(ObjectClass=user)"_s << 0 << 0x20u;
    QTest::newRow("malformed base") << u"not a dn"_s << int(ScopeSubtree) << u"(ObjectClass=user)"_s << 0 << 0x22u;
}

// The search's own failure stays out of the status, and is told apart from an empty result.
void TestDirectoryDomain::scopesAndFailures()
{
    QFETCH(QString, base);
    QFETCH(int, scope);
    QFETCH(QString, filter);
    QStringList dns{u"stale"_s};
    SearchOutcome outcome;
    QCOMPARE(LDAPSearchDNs(domain_.server, 389, base, scope, filter, dns, &outcome), 0);
    QTEST(int(dns.size()), "count");
    QTEST(outcome.searchCode, "searchCode");
}

// Why a bind as the user failed, from the ticket cache and the client: no ticket, and
// a server name the domain has no principal for.
void TestDirectoryDomain::kerberosReasons()
{
    const FixedUser& user = domain_.users.front();
    QStringList dns;
    SearchOutcome outcome;
    {
        ScopedIdentity nobody(u"FILE:"_s + qEnvironmentVariable("LUMERAN_TEST_DIR") + u"/ccache-nobody"_s);
        QVERIFY(LDAPSearchDNs(domain_.server, 389, domain_.base, ScopeSubtree, u"(ObjectClass=user)"_s, dns, &outcome)
                != 0);
        QCOMPARE(outcome.extendedError, quint32(platform::kSecENoCredentials));
        QString value;
        QCOMPARE(ReadObjectAttribute(domain_.server, user.dn, u"sn"_s, value), platform::kSecENoCredentials);
        QVERIFY(ValuesAreUnknown(platform::kSecENoCredentials));
    }
    QVERIFY(LDAPSearchDNs(u"127.0.0.1"_s, 389, domain_.base, ScopeSubtree, u"(ObjectClass=user)"_s, dns, &outcome) != 0);
    QCOMPARE(outcome.extendedError, quint32(platform::kSecETargetUnknown));
    QVERIFY(LDAPSearchDNs(domain_.server, 1, domain_.base, ScopeSubtree, u"(ObjectClass=user)"_s, dns, &outcome) != 0);
    QCOMPARE(outcome.extendedError, 0u); // nothing to do with Kerberos
}

// The search and the object reads take the same server texts to the same server, and
// refuse the same ones before connecting.
void TestDirectoryDomain::serverTexts()
{
    const FixedUser& user = domain_.users.front();
    const QStringList expected = TestDomain::ldapsearchDns(domain_.base, u"(ObjectClass=user)"_s);
    for (const QString& server : {u"ldap://localhost"_s, u"ldap://localhost/"_s, u"localhost:389"_s,
                                  u"ldap://localhost:389 ldap://localhost"_s}) {
        QStringList dns;
        QCOMPARE(LDAPSearchDNs(server, 1, domain_.base, ScopeSubtree, u"(ObjectClass=user)"_s, dns), 0);
        QCOMPARE(dns, expected);
        QString value;
        QCOMPARE(ReadObjectAttribute(server, user.dn, u"sAMAccountName"_s, value), 0);
        QCOMPARE(value, user.sAMAccountName);
    }
    const QString oldDn = u"CN=jdoe,"_s + domain_.base;
    QCOMPARE(RenameDirectoryObject(u"ldap://localhost"_s, oldDn, u"CN=jdoe2"_s), 0);
    QCOMPARE(RenameDirectoryObject(u"ldap://localhost/"_s, u"CN=jdoe2,"_s + domain_.base, u"CN=jdoe"_s), 0);

    for (const QString& server : {u"localhost/x"_s, u"http://localhost"_s, u"localhost:x"_s, u"dc01;x"_s}) {
        QStringList dns{u"stale"_s};
        QCOMPARE(LDAPSearchDNs(server, 389, domain_.base, ScopeSubtree, u"(ObjectClass=user)"_s, dns), 1);
        QVERIFY(dns.isEmpty());
        QString value;
        QCOMPARE(quint32(ReadObjectAttribute(server, user.dn, u"sn"_s, value)), 0x80005000u);
        QCOMPARE(quint32(RenameDirectoryObject(server, oldDn, u"CN=x"_s)), 0x80005000u);
    }
    // A URI with a DN in it names no server for the search; in an object path the
    // same text cannot be told from a server followed by a DN holding a "/".
    QStringList dns;
    QCOMPARE(LDAPSearchDNs(u"ldap://localhost/DC=x"_s, 389, domain_.base, ScopeSubtree, u"(ObjectClass=user)"_s, dns),
             1);
    LDAPSearchDNs(domain_.server, 389, domain_.base, ScopeSubtree, u"(sAMAccountName=jdoe)"_s, dns);
    QCOMPARE(dns, QStringList{oldDn});
}

// A NUL would cut the text handed to the platform: the object named by the part before
// it must not be the one acted on.
void TestDirectoryDomain::nulInANameReachesNoObject()
{
    const QString jdoe = u"CN=jdoe,"_s + domain_.base;
    const QString withNul = jdoe + u"\0,CN=Users,"_s + domain_.domainDn;
    QCOMPARE(quint32(RenameDirectoryObject(domain_.server, withNul, u"CN=nul"_s)), 0x80005000u);
    QCOMPARE(quint32(RenameDirectoryObject(domain_.server, jdoe, u"CN=a\0b"_s)), 0x80005000u);
    QString value;
    QCOMPARE(quint32(ReadObjectAttribute(domain_.server, withNul, u"sn"_s, value)), 0x80005000u);
    // The platform itself refuses a source path or a name with a NUL.
    std::unique_ptr<platform::DirectoryObject> container;
    QCOMPARE(platform::objectAccess().getObject(u"LDAP://localhost/OU=TovrinAdm,DC=corp,DC=example,DC=com",
                                                platform::ObjectInterface::IADsContainer, container), 0);
    std::unique_ptr<platform::DirectoryObject> moved;
    QCOMPARE(quint32(container->moveHere(u"LDAP://localhost/"_s + withNul, u"CN=nul"_s, moved)), 0x80005000u);
    QCOMPARE(quint32(container->moveHere(u"LDAP://localhost/"_s + jdoe, u"CN=nul\0x"_s, moved)), 0x80005000u);
    // Nor is a search base cut short to the text before its NUL.
    QStringList dns;
    SearchOutcome outcome;
    QCOMPARE(LDAPSearchDNs(domain_.server, 389, jdoe + u"\0,CN=Users,"_s + domain_.domainDn, ScopeBase,
                           u"(objectClass=*)"_s, dns, &outcome),
             0);
    QCOMPARE(dns, QStringList());
    QCOMPARE(outcome.searchCode, 0x59u);
    LDAPSearchDNs(domain_.server, 389, domain_.base, ScopeSubtree, u"(sAMAccountName=jdoe)"_s, dns);
    QCOMPARE(dns, QStringList{jdoe});
}

// Characters beyond U+FFFF in a name come back from the server the way they went in,
// so a rename pass sees the name as unchanged.
void TestDirectoryDomain::namesBeyondTheBasicPlane()
{
    const QString bare = u"CN=bare,"_s + domain_.base;
    const QString name = u"\U00020BB7\u7530 \U0001F600"_s;
    QCOMPARE(RenameDirectoryObject(domain_.server, bare, u"CN="_s + name), 0);
    QStringList dns;
    LDAPSearchDNs(domain_.server, 389, domain_.base, ScopeSubtree, u"(sAMAccountName=bare)"_s, dns);
    QCOMPARE(dns.size(), 1);
    QCOMPARE(FirstRdnValue(dns.front()), name);
    QVERIFY(EqualIgnoringAsciiCase(FirstRdnValue(dns.front()), name));
    QCOMPARE(RenameDirectoryObject(domain_.server, dns.front(), u"CN=bare"_s), 0);
}

void TestDirectoryDomain::unreachableServer()
{
    QStringList dns{u"stale"_s};
    QCOMPARE(LDAPSearchDNs(domain_.server, 1, domain_.base, ScopeSubtree, u"(ObjectClass=user)"_s, dns), 0x51);
    QVERIFY(dns.isEmpty());
    QCOMPARE(LDAPSearchDNs(u"no-such-host.invalid"_s, 389, domain_.base, ScopeSubtree, u"(ObjectClass=user)"_s, dns),
             0x51);
    QVERIFY(dns.isEmpty());
    QCOMPARE(ReadObjectAttribute(u"localhost:1"_s, domain_.users.front().dn, u"sn"_s), QString());
}

void TestDirectoryDomain::attributeReads()
{
    for (const FixedUser& user : domain_.users) {
        QCOMPARE(ReadObjectAttribute(domain_.server, user.dn, u"sAMAccountName"_s), user.sAMAccountName);
        QCOMPARE(ReadObjectAttribute(domain_.server, user.dn, u"sn"_s), user.sn);
        QCOMPARE(ReadObjectAttribute(domain_.server, user.dn, u"givenName"_s), user.givenName);
        QCOMPARE(ReadObjectAttribute(domain_.server, user.dn, u"title"_s), user.title);
    }
    // The attribute name is not case-sensitive; an integer comes back as its digits.
    QCOMPARE(ReadObjectAttribute(domain_.server, domain_.users.front().dn, u"SAMACCOUNTNAME"_s),
             domain_.users.front().sAMAccountName);
    QCOMPARE(ReadObjectAttribute(domain_.server, domain_.users.front().dn, u"userAccountControl"_s).toInt() > 0, true);
    QCOMPARE(ReadObjectAttribute(domain_.server, u"CN=nobody,"_s + domain_.base, u"sn"_s), QString());
}

void TestDirectoryDomain::multiValuedAttributeIsNoText()
{
    QVERIFY_THROWS_EXCEPTION(VariantConversionError,
                             ReadObjectAttribute(domain_.server, domain_.users.front().dn, u"objectClass"_s));
}

// The object layer may serve a read again from the one just made, but only to the
// identity that made it: a user without a ticket must not get the Administrator's values.
void TestDirectoryDomain::readsAreNeverServedToAnotherIdentity()
{
    const FixedUser& user = domain_.users.front();
    QCOMPARE(ReadObjectAttribute(domain_.server, user.dn, u"sAMAccountName"_s), user.sAMAccountName);
    {
        ScopedIdentity nobody(u"FILE:"_s + qEnvironmentVariable("LUMERAN_TEST_DIR") + u"/ccache-nobody"_s);
        QCOMPARE(ReadObjectAttribute(domain_.server, user.dn, u"sAMAccountName"_s), QString());
        QCOMPARE(ReadObjectAttribute(domain_.server, user.dn, u"title"_s), QString());
    }
    {
        ScopedIdentity operatorIdentity(domain_.userCcache);
        QCOMPARE(ReadObjectAttribute(domain_.server, user.dn, u"sAMAccountName"_s), user.sAMAccountName);
    }
}

void TestDirectoryDomain::searchStoreGivesTheSameValues_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<qsizetype>("storeBytes");
    QTest::addColumn<bool>("ordinaryUser");
    const QString base = qEnvironmentVariable("LUMERAN_TEST_BASE");
    const QString domain = qEnvironmentVariable("LUMERAN_TEST_DOMAIN_DN");
    const qsizetype everything = qsizetype(64) << 20;
    QTest::newRow("every object held") << base << everything << false;
    QTest::newRow("a few objects held") << base << qsizetype(1000) << false;
    QTest::newRow("an ordinary user") << base << everything << true;
    QTest::newRow("the domain") << domain << everything << false;
    QTest::newRow("the domain, an ordinary user, a few held") << domain << qsizetype(2000) << true;
}

void TestDirectoryDomain::searchStoreGivesTheSameValues()
{
    QFETCH(QString, base);
    QFETCH(qsizetype, storeBytes);
    QFETCH(bool, ordinaryUser);
    ScopedIdentity identity(ordinaryUser ? domain_.userCcache : domain_.adminCcache);
    // Several values (objectClass, an administrator's memberOf), none (description), a number.
    const QStringList attributes{u"sAMAccountName"_s, u"sn"_s,          u"givenName"_s,          u"title"_s,
                                 u"objectClass"_s,    u"description"_s, u"userAccountControl"_s, u"memberOf"_s};
    // Objects the search did not find: one outside the base, one that does not exist.
    const QStringList notFound{u"CN=operator,CN=Users,"_s + domain_.domainDn, u"CN=nobody,"_s + domain_.base};

    QStringList dns;
    QStringList expected;
    {
        const OwnPlatform withoutStore(0);
        ExpectAttributeReads(attributes);
        QCOMPARE(LDAPSearchDNs(domain_.server, 389, base, ScopeSubtree, u"(ObjectClass=user)"_s, dns), 0);
        QCOMPARE(withoutStore.entriesHeld(), 0);
        expected = ReadEverything(domain_.server, dns + notFound, attributes);
    }
    const OwnPlatform withStore(storeBytes);
    ExpectAttributeReads(attributes);
    QStringList storedDns;
    QCOMPARE(LDAPSearchDNs(domain_.server, 389, base, ScopeSubtree, u"(ObjectClass=user)"_s, storedDns), 0);
    QCOMPARE(storedDns, dns);
    const qsizetype held = withStore.entriesHeld();
    QVERIFY(held > 0);
    QCOMPARE(held == dns.size(), storeBytes > 100000);
    QCOMPARE(ReadEverything(domain_.server, storedDns + notFound, attributes), expected);
    // Every entry read through is gone.
    QCOMPARE(withStore.entriesHeld(), 0);
}

void TestDirectoryDomain::searchStoreGoesWithTheNextSearchAndARename()
{
    const QString oldDn = u"CN=jdoe,"_s + domain_.base;
    const QString newDn = u"CN=jdoe2,"_s + domain_.base;
    const OwnPlatform platform(qsizetype(1) << 20);
    QStringList dns;
    ExpectAttributeReads({u"sn"_s});
    LDAPSearchDNs(domain_.server, 389, oldDn, ScopeBase, u"(ObjectClass=user)"_s, dns);
    QCOMPARE(platform.entriesHeld(), 1);
    {
        // What the Administrator's search fetched is never served to another identity.
        ScopedIdentity nobody(u"FILE:"_s + qEnvironmentVariable("LUMERAN_TEST_DIR") + u"/ccache-nobody"_s);
        QCOMPARE(ReadOutcome(domain_.server, oldDn, u"sn"_s), u"text: "_s);
    }
    QCOMPARE(platform.entriesHeld(), 1);
    LDAPSearchDNs(domain_.server, 389, domain_.base, ScopeSubtree, u"(sAMAccountName=nobody)"_s, dns);
    QCOMPARE(platform.entriesHeld(), 0);

    LDAPSearchDNs(domain_.server, 389, oldDn, ScopeBase, u"(ObjectClass=user)"_s, dns);
    QCOMPARE(platform.entriesHeld(), 1);
    QCOMPARE(RenameDirectoryObject(domain_.server, oldDn, u"CN=jdoe2"_s), 0);
    // Read after the rename, the old name names nothing, as the server says.
    QCOMPARE(ReadOutcome(domain_.server, oldDn, u"sn"_s), u"text: "_s);
    QCOMPARE(ReadOutcome(domain_.server, newDn, u"sn"_s), u"text: Doe"_s);
    QCOMPARE(RenameDirectoryObject(domain_.server, newDn, u"CN=jdoe"_s), 0);
}

void TestDirectoryDomain::renameAsAdministrator()
{
    const QString oldDn = u"CN=jdoe,"_s + domain_.base;
    QCOMPARE(RenameDirectoryObject(domain_.server, oldDn, u"CN=Doe\\, John (jdoe)"_s), 0);
    QStringList dns;
    LDAPSearchDNs(domain_.server, 389, domain_.base, ScopeSubtree, u"(sAMAccountName=jdoe)"_s, dns);
    QCOMPARE(dns, QStringList{u"CN=Doe\\, John (jdoe),"_s + domain_.base});
    QCOMPARE(ReadObjectAttribute(domain_.server, dns.front(), u"cn"_s), u"Doe, John (jdoe)"_s);
    QCOMPARE(RenameDirectoryObject(domain_.server, dns.front(), u"CN=jdoe"_s), 0);
    LDAPSearchDNs(domain_.server, 389, domain_.base, ScopeSubtree, u"(sAMAccountName=jdoe)"_s, dns);
    QCOMPARE(dns, QStringList{oldDn});
}

void TestDirectoryDomain::renameRefusedForAnOrdinaryUser()
{
    const QString oldDn = u"CN=mlab,"_s + domain_.base;
    HRESULT status = 0;
    {
        ScopedIdentity operatorIdentity(domain_.userCcache);
        status = RenameDirectoryObject(domain_.server, oldDn, u"CN=Labbe Marie"_s);
        // The ordinary user can still read what every user may read.
        QCOMPARE(ReadObjectAttribute(domain_.server, oldDn, u"sAMAccountName"_s), u"mlab"_s);
    }
    QCOMPARE(quint32(status), 0x80070005u);
    QVERIFY(!GetSystemMessage(quint32(status)).isEmpty());
    QStringList dns;
    LDAPSearchDNs(domain_.server, 389, domain_.base, ScopeSubtree, u"(sAMAccountName=mlab)"_s, dns);
    QCOMPARE(dns, QStringList{oldDn});
}

void TestDirectoryDomain::renameToAnExistingNameFails()
{
    const HRESULT status = RenameDirectoryObject(domain_.server, u"CN=bare,"_s + domain_.base, u"CN=jdoe"_s);
    QCOMPARE(quint32(status), 0x80071392u); // the object already exists
    QCOMPARE(quint32(RenameDirectoryObject(domain_.server, u"CN=ghost,"_s + domain_.base, u"CN=x"_s)), 0x80072030u);
    QCOMPARE(quint32(RenameDirectoryObject(domain_.server, u"CN=x,OU=Ghost,"_s + domain_.base, u"CN=y"_s)),
             0x80072030u); // the container cannot be bound
}

void TestDirectoryDomain::renamesAndReadsInFlightAreAnsweredInTheOrderSent()
{
    const std::unique_ptr<platform::RenameStream> stream = platform::objectAccess().openRenameStream();
    QVERIFY(stream);
    const QString container = AdsPath(domain_.server, domain_.base);
    const auto path = [&](const QString& cn) { return AdsPath(domain_.server, cn + u',' + domain_.base); };
    const QString guid = u"objectGUID"_s;
    // Sent one after the other before any answer: a read of jdoe's identity, its rename,
    // a read under its new name, a rename onto a name taken, one of an object that is
    // not there, a read of it and one of a value the object lacks, and the first one back.
    QCOMPARE(stream->sendRead(path(u"CN=jdoe"_s), guid), 0);
    QCOMPARE(stream->send(container, path(u"CN=jdoe"_s), u"CN=in flight"_s), 0);
    QCOMPARE(stream->sendRead(path(u"CN=in flight"_s), guid), 0);
    QCOMPARE(stream->send(container, path(u"CN=bare"_s), u"CN=Doe\\, Jane"_s), 0);
    QCOMPARE(stream->send(container, path(u"CN=ghost"_s), u"CN=x"_s), 0);
    QCOMPARE(stream->sendRead(path(u"CN=ghost"_s), guid), 0);
    QCOMPARE(stream->sendRead(path(u"CN=bare"_s), u"title"_s), 0);
    QCOMPARE(stream->send(container, path(u"CN=in flight"_s), u"CN=jdoe"_s), 0);
    QCOMPARE(quint32(stream->next()), 0u);
    QCOMPARE(quint32(stream->next()), 0x80071392u); // the object already exists
    QCOMPARE(quint32(stream->next()), 0x80072030u); // no such object
    QCOMPARE(quint32(stream->next()), 0u);
    QVariant before;
    QVariant after;
    QVariant absent;
    QCOMPARE(quint32(stream->nextRead(before)), 0u);
    QString identity;
    QCOMPARE(quint32(IdentityOf(before, identity)), 0u);
    // Read after the rename, as the server takes them in the order sent: the same object.
    QCOMPARE(quint32(stream->nextRead(after)), 0u);
    QCOMPARE(after, before);
    QCOMPARE(quint32(stream->nextRead(absent)), 0x80072030u);
    QVERIFY(!absent.isValid());
    QCOMPARE(quint32(stream->nextRead(absent)), 0x8000500Du); // no such value
    QVERIFY(!absent.isValid());
    QCOMPARE(ReadObjectAttribute(domain_.server, u"CN=jdoe,"_s + domain_.base, u"sAMAccountName"_s), u"jdoe"_s);
}

// What a stream's reads of the paths give, one line per path: the status and the value.
QStringList ReadAnswers(platform::RenameStream& stream, int count)
{
    QStringList answers;
    for (int i = 0; i < count; ++i) {
        QVariant value;
        const HRESULT status = stream.nextRead(value);
        answers << QString::number(quint32(status), 16) + u' ' + value.toByteArray().toHex();
    }
    return answers;
}

void TestDirectoryDomain::readsOfOneContainerTogetherAnswerAsEachAlone()
{
    // A name holding what a search filter's syntax uses: * ( ) and a backslash.
    const QString oddRdn = u"CN="_s + EscapeDnValue(u"Star* (x) back\\slash"_s);
    QCOMPARE(RenameDirectoryObject(domain_.server, u"CN=Semi\\;Colon,"_s + domain_.base, oddRdn), 0);
    const auto paths = [&](const QStringList& rdns, const QString& container) {
        QStringList list;
        for (const QString& rdn : rdns)
            list << AdsPath(domain_.server, rdn + u',' + container);
        return list;
    };
    // Present, written as the server writes it, in another case, with the other escape
    // form, with filter syntax in it, not there; and a container that is not there.
    const QStringList batches[] = {
        paths({u"CN=jdoe"_s, u"CN=Doe\\, Jane"_s, u"CN=JDOE"_s, u"CN=Doe\\2C Jane"_s, oddRdn, u"CN=ghost"_s,
               u"CN=Zo\u00EB \u00D8ster"_s},
              domain_.base),
        paths({u"CN=jdoe"_s, u"CN=bare"_s}, domain_.base),
        paths({u"CN=a"_s, u"CN=b"_s}, u"OU=Ghost,"_s + domain_.base),
    };
    const QString attributes[] = {u"objectGUID"_s, u"title"_s, u"objectGUID"_s};
    const std::unique_ptr<platform::RenameStream> stream = platform::objectAccess().openRenameStream();
    QVERIFY(stream);
    for (int b = 0; b < 3; ++b) {
        for (const QString& path : batches[b])
            QCOMPARE(stream->sendRead(path, attributes[b]), 0);
        const QStringList alone = ReadAnswers(*stream, int(batches[b].size()));
        QCOMPARE(stream->sendReads(batches[b], attributes[b]), 0);
        QCOMPARE(ReadAnswers(*stream, int(batches[b].size())), alone);
    }
    // The batch is answered at once: renamed after its first answer was taken, every
    // object is still given as it was when the request went, whatever form it is named in.
    QCOMPARE(stream->sendRead(batches[0].at(0), u"objectGUID"_s), 0);
    QCOMPARE(stream->sendReads(batches[0], u"objectGUID"_s), 0);
    QStringList together = ReadAnswers(*stream, 2);
    const QString jdoeIdentity = together.takeFirst();
    const QStringList moved[] = {{u"CN=jdoe"_s, u"CN=jdoe moved"_s}, {u"CN=Doe\\, Jane"_s, u"CN=Jane moved"_s},
                                 {oddRdn, u"CN=Semi\\;Colon"_s}};
    for (const QStringList& move : moved)
        QCOMPARE(RenameDirectoryObject(domain_.server, move[0] + u',' + domain_.base, move[1]), 0);
    together += ReadAnswers(*stream, int(batches[0].size()) - 1);
    for (int m = 0; m < 2; ++m)
        QCOMPARE(RenameDirectoryObject(domain_.server, moved[m][1] + u',' + domain_.base, moved[m][0]), 0);
    QCOMPARE(together.front(), jdoeIdentity);
    QCOMPARE(together.at(2), jdoeIdentity);           // JDOE
    QCOMPARE(together.at(3), together.at(1));         // Doe\2C Jane
    QVERIFY(together.at(4).startsWith(u"0 "_s));      // found by its odd name
    QCOMPARE(together.at(5), u"80072030 "_s);         // no such object
    QVERIFY(together.at(6).startsWith(u"0 "_s));

    // Objects of two containers are no batch: nothing is sent, the stream goes on.
    QCOMPARE(quint32(stream->sendReads({batches[0].at(0), batches[2].at(0)}, u"objectGUID"_s)), 0x80005000u);
    // Dropped unread, then a read: its own answer.
    QCOMPARE(stream->sendReads(batches[1], u"title"_s), 0);
    stream->dropRead();
    stream->dropRead();
    QCOMPARE(stream->sendRead(batches[1].at(0), u"title"_s), 0);
    QCOMPARE(ReadAnswers(*stream, 1), QStringList{u"0 "_s + QByteArray("Mr").toHex()});
}

void TestDirectoryDomain::primaryDomainAndDefaultServer()
{
    QString netbios, dns, dn;
    QCOMPARE(GetPrimaryDomain(domain_.server, netbios, dns, dn), 0u);
    QCOMPARE(netbios, u"CORP"_s);
    QCOMPARE(dns, u"corp.example.com"_s);
    QCOMPARE(dn, u"DC=corp,DC=example,DC=com"_s);

    QCOMPARE(GetPrimaryDomain(u"localhost:1"_s, netbios, dns, dn), 1722u);
    QVERIFY(netbios.isEmpty() && dns.isEmpty() && dn.isEmpty());

    // LOGONSERVER \\localhost differs from USERDOMAIN CORP: the logon server is proposed.
    QCOMPARE(GetDefaultServer(), u"localhost"_s);
    // The domain's controller, from the DNS SRV records of its domain.
    QCOMPARE(GetDCName(QString()).toLower(), u"\\\\dc01.corp.example.com"_s);
    QCOMPARE(GetDCName(u"no-such-domain.invalid"_s), QString());
}

QTEST_GUILESS_MAIN(TestDirectoryDomain)
#include "tst_directory_domain.moc"
