// Environment discovery: the server to propose, the primary domain's names, the
// language; with fakes of the network and kernel services, and the Linux kernel
// services themselves where they are pure.
#include "directory/Environment.h"
#include "directory/platform/linux/LinuxKernel.h"
#include "directory/platform/ldap/PrimaryDomain.h"
#include "tests/support/FakePlatform.h"

#include <QTest>

using namespace lumeran;
using namespace lumeran::testing;
using namespace Qt::StringLiterals;

class TestEnvironment : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void stripUncPrefix_data();
    void stripUncPrefix();
    void defaultServer_data();
    void defaultServer();
    void primaryDomain_data();
    void primaryDomain();
    void primaryDomainFailure();
    void localeString();
    void linuxExpansion_data();
    void linuxExpansion();
    void linuxLanguageAbbreviation_data();
    void linuxLanguageAbbreviation();
    void domainDnToDnsName_data();
    void domainDnToDnsName();
};

void TestEnvironment::stripUncPrefix_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stripped");
    QTest::newRow("server") << u"\\\\srv1"_s << u"srv1"_s;
    QTest::newRow("one letter") << u"\\\\s"_s << u"s"_s;
    QTest::newRow("backslashes only") << u"\\\\"_s << QString();
    QTest::newRow("no backslash") << u"srv1"_s << QString();
    QTest::newRow("one backslash") << u"\\srv1"_s << QString();
    QTest::newRow("unexpanded reference") << u"%LOGONSERVER%"_s << QString();
}

void TestEnvironment::stripUncPrefix()
{
    QFETCH(QString, name);
    QTEST(StripUNCPrefix(name), "stripped");
}

void TestEnvironment::defaultServer_data()
{
    QTest::addColumn<QString>("logonServer"); // "-" : not set
    QTest::addColumn<QString>("userDomain");
    QTest::addColumn<quint32>("dcStatus");
    QTest::addColumn<QString>("server");
    QTest::addColumn<int>("dcQueries");
    QTest::newRow("domain logon") << u"\\\\DC01"_s << u"CORP"_s << 0u << u"DC01"_s << 0;
    QTest::newRow("local logon asks for the DC") << u"\\\\WS17"_s << u"ws17"_s << 0u << u"DC02"_s << 1;
    QTest::newRow("local logon, no DC") << u"\\\\WS17"_s << u"ws17"_s << 2453u << QString() << 1;
    QTest::newRow("non-ASCII case differs") << u"\\\\POSTE\u00C9"_s << u"poste\u00E9"_s << 0u << u"POSTE\u00C9"_s << 0;
    QTest::newRow("no logon server") << u"-"_s << u"CORP"_s << 0u << QString() << 0;
    // An unset USERDOMAIN stays "%USERDOMAIN%", which is no empty text.
    QTest::newRow("both unset") << u"-"_s << u"-"_s << 0u << QString() << 0;
    QTest::newRow("both empty asks for the DC") << u"-"_s << QString() << 0u << u"DC02"_s << 1;
}

void TestEnvironment::defaultServer()
{
    QFETCH(QString, logonServer);
    QFETCH(QString, userDomain);
    QFETCH(quint32, dcStatus);
    FakeKernel kernel;
    if (logonServer != u"-"_s)
        kernel.environment.insert(u"LOGONSERVER"_s, logonServer);
    if (userDomain != u"-"_s)
        kernel.environment.insert(u"USERDOMAIN"_s, userDomain);
    FakeNetwork network;
    network.dcStatus = dcStatus;
    network.dcName = u"\\\\DC02"_s;
    platform::ScopedPlatform<platform::KernelServices> k(kernel);
    platform::ScopedPlatform<platform::NetworkManagement> n(network);
    QTEST(GetDefaultServer(), "server");
    QTEST(network.dcQueries, "dcQueries");
    if (network.dcQueries)
        QVERIFY(network.lastDomainWasNull);
}

void TestEnvironment::primaryDomain_data()
{
    QTest::addColumn<QString>("dnsName");
    QTest::addColumn<QString>("lowered");
    QTest::addColumn<QString>("dn");
    QTest::newRow("mixed case") << u"Corp.Example.COM"_s << u"corp.example.com"_s << u"DC=corp,DC=example,DC=com"_s;
    QTest::newRow("single label") << u"corp"_s << u"corp"_s << u"DC=corp"_s;
    QTest::newRow("empty") << QString() << QString() << u"DC="_s;
    QTest::newRow("empty label") << u"a..b"_s << u"a..b"_s << u"DC=a,DC=,DC=b"_s;
    QTest::newRow("final dot") << u"example.com."_s << u"example.com."_s << u"DC=example,DC=com,DC="_s;
    QTest::newRow("accented capitals stay") << u"\u00C9COLE.Fr"_s << u"\u00C9cole.fr"_s << u"DC=\u00C9cole,DC=fr"_s;
}

void TestEnvironment::primaryDomain()
{
    QFETCH(QString, dnsName);
    FakeNetwork network;
    platform::DomainTrust primary;
    primary.netbiosDomainName = u"CoRP"_s;
    if (!dnsName.isEmpty())
        primary.dnsDomainName = dnsName;
    network.trusts = {primary};
    platform::ScopedPlatform<platform::NetworkManagement> n(network);
    QString netbios = u"old"_s, dns = u"old"_s, dn = u"old"_s;
    QCOMPARE(GetPrimaryDomain(QString(), netbios, dns, dn), 0u);
    QCOMPARE(netbios, u"CoRP"_s);
    QTEST(dns, "lowered");
    QTEST(dn, "dn");
    QCOMPARE(network.trustQueries.front(), std::make_pair(false, QString())); // empty, never null
    QCOMPARE(network.trustFlags.front(), platform::kDsDomainPrimary);
}

void TestEnvironment::primaryDomainFailure()
{
    FakeNetwork network;
    network.trustsStatus = 1722;
    platform::ScopedPlatform<platform::NetworkManagement> n(network);
    QString netbios = u"old"_s, dns = u"old"_s, dn = u"old"_s;
    QCOMPARE(GetPrimaryDomain(u"dc"_s, netbios, dns, dn), 1722u);
    QVERIFY(netbios.isEmpty() && dns.isEmpty() && dn.isEmpty());
}

void TestEnvironment::localeString()
{
    FakeKernel kernel;
    platform::ScopedPlatform<platform::KernelServices> k(kernel);
    kernel.localeName = u"FRB"_s;
    QCOMPARE(GetLocaleString(platform::kLocaleSAbbrevLangName), u"FRB"_s);
    QCOMPARE(GetLocaleString(0x2), QString()); // another item: the fake knows only the one asked for above
    kernel.localeName.clear();
    QCOMPARE(GetLocaleString(platform::kLocaleSAbbrevLangName), QString());
}

void TestEnvironment::linuxExpansion_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expanded");
    QTest::newRow("no reference") << u"plain text"_s << u"plain text"_s;
    QTest::newRow("defined") << u"x%LUMERAN_T1%y"_s << u"xvalue1y"_s;
    QTest::newRow("undefined stays") << u"%LUMERAN_UNDEFINED%"_s << u"%LUMERAN_UNDEFINED%"_s;
    QTest::newRow("undefined then defined") << u"%NOPE%LUMERAN_T1%"_s << u"%NOPEvalue1"_s;
    QTest::newRow("lone percent") << u"100%"_s << u"100%"_s;
    QTest::newRow("empty name") << u"%%"_s << u"%%"_s;
    QTest::newRow("empty") << QString() << QString();
}

void TestEnvironment::linuxExpansion()
{
    QFETCH(QString, source);
    qputenv("LUMERAN_T1", "value1");
    qunsetenv("LUMERAN_UNDEFINED");
    QTEST(ExpandEnvString(source), "expanded"); // through the real Linux kernel services
}

void TestEnvironment::linuxLanguageAbbreviation_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("abbreviation");
    QTest::newRow("fr_FR") << u"fr_FR.UTF-8"_s << u"FRA"_s;
    QTest::newRow("fr_BE") << u"fr_BE.UTF-8"_s << u"FRB"_s;
    QTest::newRow("fr_CA") << u"fr_CA"_s << u"FRC"_s;
    QTest::newRow("fr_CH") << u"fr_CH.UTF-8"_s << u"FRS"_s;
    QTest::newRow("en_US") << u"en_US.UTF-8"_s << u"ENU"_s;
    QTest::newRow("de_DE with modifier") << u"de_DE@euro"_s << u"DEU"_s;
    QTest::newRow("unlisted French territory") << u"fr_SN.UTF-8"_s << u"FRS"_s;
    QTest::newRow("language only") << u"fr"_s << u"FR_"_s;
    QTest::newRow("C") << u"C.UTF-8"_s << QString();
    QTest::newRow("POSIX") << u"POSIX"_s << QString();
}

void TestEnvironment::linuxLanguageAbbreviation()
{
    QFETCH(QString, locale);
    QTEST(platform::linuxos::AbbreviatedLanguageName(locale), "abbreviation");
}

void TestEnvironment::domainDnToDnsName_data()
{
    QTest::addColumn<QString>("dn");
    QTest::addColumn<QString>("dns");
    QTest::newRow("three labels") << u"DC=corp,DC=example,DC=com"_s << u"corp.example.com"_s;
    QTest::newRow("lower-case dc") << u"dc=corp,dc=local"_s << u"corp.local"_s;
    QTest::newRow("not a domain") << u"OU=x,DC=corp"_s << QString();
}

void TestEnvironment::domainDnToDnsName()
{
    QFETCH(QString, dn);
    QTEST(platform::ldapcommon::DnsNameFromDomainDn(dn), "dns");
}

QTEST_APPLESS_MAIN(TestEnvironment)
#include "tst_environment.moc"
