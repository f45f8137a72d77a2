// The server texts a user may type: which are accepted, the URI list each gives for
// a search port, and how an object path built from it is split back into server and DN.
#include "directory/platform/ldap/ServerText.h"

#include <QTest>

using namespace lumeran::platform::ldapcommon;
using namespace Qt::StringLiterals;

// Each *_data slot fills the table that its partner slot then reads row by row. QTEST_APPLESS_MAIN
// runs the slots without an application object, because only free functions are called.
class TestServerText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void serverTexts_data();
    void serverTexts();
    void objectPaths_data();
    void objectPaths();
    void portsUsed_data();
    void portsUsed();
};

void TestServerText::serverTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("uris"); // for port 1234
    // Empty text is accepted and gives an empty URI list. QCOMPARE treats a null QString and the
    // string decoded from an empty array as equal.
    QTest::newRow("empty: the client's default") << QString() << true << QString();
    QTest::newRow("host name") << u"dc01.corp.example.com"_s << true << u"ldap://dc01.corp.example.com:1234"_s;
    QTest::newRow("short name") << u"localhost"_s << true << u"ldap://localhost:1234"_s;
    QTest::newRow("IPv4") << u"127.0.0.1"_s << true << u"ldap://127.0.0.1:1234"_s;
    // A port in the text wins over the one passed in: "localhost:389" keeps 389 and never gets
    // 1234.
    QTest::newRow("host:port keeps its port") << u"localhost:389"_s << true << u"ldap://localhost:389"_s;
    QTest::newRow("bracketed IPv6") << u"[::1]"_s << true << u"ldap://[::1]:1234"_s;
    QTest::newRow("bracketed IPv6 with port") << u"[::1]:636"_s << true << u"ldap://[::1]:636"_s;
    // An IPv6 address goes into the URI in brackets whether or not it was typed with them, so
    // "::1" comes out as [::1] like the row above.
    QTest::newRow("bare IPv6") << u"::1"_s << true << u"ldap://[::1]:1234"_s;
    // Hosts are split on runs of spaces (two here) and joined again with one space. Each host gets
    // its own port: dc1 takes 1234 and dc2 keeps 3268.
    QTest::newRow("several hosts") << u"dc1  dc2:3268"_s << true << u"ldap://dc1:1234 ldap://dc2:3268"_s;
    // Text already in ldap, ldaps or ldapi URI form is passed through unchanged. No port is added
    // and a trailing slash is kept.
    QTest::newRow("ldap URI") << u"ldap://localhost"_s << true << u"ldap://localhost"_s;
    QTest::newRow("ldap URI, trailing slash") << u"ldap://localhost/"_s << true << u"ldap://localhost/"_s;
    QTest::newRow("ldaps URI with port") << u"ldaps://dc01:636"_s << true << u"ldaps://dc01:636"_s;
    QTest::newRow("ldapi URI") << u"ldapi://%2Fvar%2Frun%2Fldapi"_s << true << u"ldapi://%2Fvar%2Frun%2Fldapi"_s;
    QTest::newRow("ldapi default socket") << u"ldapi:///"_s << true << u"ldapi:///"_s;
    QTest::newRow("URI list") << u"ldap://dc1 ldaps://dc2"_s << true << u"ldap://dc1 ldaps://dc2"_s;

    // Refused rows leave the uris column empty; serverTexts reads that column only when the row is
    // accepted.
    QTest::newRow("a DN after the host") << u"localhost/x"_s << false << QString();
    QTest::newRow("a DN in the URI") << u"ldap://localhost/DC=x"_s << false << QString();
    QTest::newRow("URI with attributes") << u"ldap://localhost/??sub"_s << false << QString();
    QTest::newRow("another scheme") << u"http://localhost"_s << false << QString();
    QTest::newRow("port not a number") << u"localhost:x"_s << false << QString();
    // The port must be a number from 1 to 65535. Here 65536 is refused, and the next two rows
    // refuse an empty port and port 0.
    QTest::newRow("port out of range") << u"localhost:65536"_s << false << QString();
    QTest::newRow("empty port") << u"localhost:"_s << false << QString();
    QTest::newRow("port zero") << u"localhost:0"_s << false << QString();
    QTest::newRow("unclosed bracket") << u"[::1"_s << false << QString();
    // Brackets may hold only an IPv6 address. A name in brackets is refused.
    QTest::newRow("bracketed name") << u"[localhost]"_s << false << QString();
    // Text with more than one colon that is not an IPv6 address is refused; it is not read as
    // host:port.
    QTest::newRow("not an IPv6 address") << u"a:b:c"_s << false << QString();
    // Hosts may be separated only by spaces, so a semicolon makes the whole text refused.
    QTest::newRow("semicolon") << u"dc1;dc2"_s << false << QString();
    QTest::newRow("UNC form") << u"\\\\DC01"_s << false << QString();
    // Blanks alone are not the same as empty text: empty is accepted and three spaces are refused.
    QTest::newRow("spaces only") << u"   "_s << false << QString();
    // Host names are checked label by label: an empty label between two dots, or a label that
    // starts with a hyphen (next row), is refused.
    QTest::newRow("empty label") << u"dc01..corp"_s << false << QString();
    QTest::newRow("leading hyphen") << u"-dc01"_s << false << QString();
    // One bad host refuses the whole text; no partial list of the good hosts is returned.
    QTest::newRow("one good, one bad") << u"dc1 dc2/x"_s << false << QString();
    // The _s literal keeps the embedded NUL in the string's length, so the NUL itself is refused
    // and the text is not cut short at "dc1".
    QTest::newRow("NUL") << u"dc1\0x"_s << false << QString();
}

void TestServerText::serverTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(QString, uris);
    // 1234 is the port the expected URIs show for hosts typed without one.
    const std::optional<QByteArray> result = LdapUriFor(text, 1234);
    // has_value() alone tells accepted from refused; no error text is returned.
    QCOMPARE(result.has_value(), accepted);
    if (accepted)
        QCOMPARE(QString::fromUtf8(*result), uris);
}

void TestServerText::objectPaths_data()
{
    QTest::addColumn<QString>("afterProvider"); // what follows "LDAP://"
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("dn");
    // The object path is split into server and DN.
    QTest::newRow("host") << u"localhost/CN=a,DC=x"_s << true << u"localhost"_s << u"CN=a,DC=x"_s;
    // A slash inside the DN stays in the DN: "srv/CN=a/b,DC=x" gives "srv" and "CN=a/b,DC=x".
    QTest::newRow("slash in the DN") << u"srv/CN=a/b,DC=x"_s << true << u"srv"_s << u"CN=a/b,DC=x"_s;
    // An empty server is accepted: only the DN follows the slash, and the server comes back empty.
    QTest::newRow("empty server") << u"/CN=a,DC=x"_s << true << QString() << u"CN=a,DC=x"_s;
    QTest::newRow("empty DN") << u"srv/"_s << true << u"srv"_s << QString();
    // A server with no DN gives an empty DN, with or without the trailing slash (see the row
    // above).
    QTest::newRow("no slash") << u"srv"_s << true << u"srv"_s << QString();
    QTest::newRow("host:port") << u"srv:3268/CN=a"_s << true << u"srv:3268"_s << u"CN=a"_s;
    QTest::newRow("IPv6") << u"[::1]:389/CN=a"_s << true << u"[::1]:389"_s << u"CN=a"_s;
    // In URI text the scheme's "//" does not end the server; the slash after the host does.
    QTest::newRow("URI") << u"ldap://localhost/CN=a,DC=x"_s << true << u"ldap://localhost"_s << u"CN=a,DC=x"_s;
    // With a doubled slash, the URI keeps its own trailing slash as part of the server and the DN
    // starts after the second slash.
    QTest::newRow("URI with trailing slash") << u"ldap://localhost//CN=a"_s << true << u"ldap://localhost/"_s
                                             << u"CN=a"_s;
    QTest::newRow("ldapi URI") << u"ldapi://%2Frun%2Fs/CN=a"_s << true << u"ldapi://%2Frun%2Fs"_s << u"CN=a"_s;
    // The DN may name an attribute type by a dotted OID as well as by name.
    QTest::newRow("OID attribute type") << u"srv/2.5.4.3=a"_s << true << u"srv"_s << u"2.5.4.3=a"_s;
    QTest::newRow("several hosts") << u"dc1 dc2/CN=a"_s << true << u"dc1 dc2"_s << u"CN=a"_s;
    // Refused when what follows the first slash does not read as a DN, as with "x/CN=a,DC=x" here
    // and "garbage" below.
    QTest::newRow("server text with a path") << u"localhost/x/CN=a,DC=x"_s << false << QString() << QString();
    QTest::newRow("no DN after the server") << u"srv/garbage"_s << false << QString() << QString();
    // Refused when the server part would itself be refused by LdapUriFor, as the semicolon is in
    // serverTexts.
    QTest::newRow("refused server") << u"dc;1/CN=a"_s << false << QString() << QString();
}

void TestServerText::objectPaths()
{
    QFETCH(QString, afterProvider);
    QFETCH(bool, accepted);
    // Both outputs start as "stale". A row that expects an empty server or DN then proves
    // SplitObjectPath wrote it, rather than leaving the argument as it was.
    QString server = u"stale"_s;
    QString dn = u"stale"_s;
    QCOMPARE(SplitObjectPath(afterProvider, server, dn), accepted);
    if (accepted) {
        // QTEST compares with the named column of the current row, so server and dn need no
        // QFETCH.
        QTEST(server, "server");
        QTEST(dn, "dn");
    }
}

void TestServerText::portsUsed_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tried"); // for port 389
    QTest::newRow("host") << u"localhost"_s << u"ldap://localhost:389"_s;
    QTest::newRow("host on the TLS port is plain LDAP") << u"localhost:636"_s << u"ldap://localhost:636"_s;
    // UrisWithPorts adds the default port of the scheme, 636 for ldaps, when the URI has none.
    QTest::newRow("ldaps without a port") << u"ldaps://localhost"_s << u"ldaps://localhost:636"_s;
    // The trailing slash is dropped when the port is added.
    QTest::newRow("ldaps, trailing slash") << u"ldaps://localhost/"_s << u"ldaps://localhost:636"_s;
    QTest::newRow("ldap without a port") << u"ldap://[::1]"_s << u"ldap://[::1]:389"_s;
    QTest::newRow("ldaps with its port") << u"ldaps://dc01:3269"_s << u"ldaps://dc01:3269"_s;
    QTest::newRow("ldap, the client's default host") << u"ldap:///"_s << u"ldap://"_s;
    // ldapi names a socket path, not a host, so it gets no port.
    QTest::newRow("ldapi") << u"ldapi://%2Frun%2Fs"_s << u"ldapi://%2Frun%2Fs"_s;
    QTest::newRow("several") << u"dc1 ldaps://dc2"_s << u"ldap://dc1:389 ldaps://dc2:636"_s;
}

void TestServerText::portsUsed()
{
    QFETCH(QString, text);
    const std::optional<QByteArray> uris = LdapUriFor(text, 389);
    // Every row in portsUsed_data is accepted text. The QVERIFY stops the test before *uris is
    // read if LdapUriFor ever refused one.
    QVERIFY(uris);
    QTEST(QString::fromUtf8(UrisWithPorts(*uris)), "tried");
}

QTEST_APPLESS_MAIN(TestServerText)
#include "tst_servertext.moc"
