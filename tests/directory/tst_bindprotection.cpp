// How each server text's session is protected, as it reaches the LDAP library: plain
// LDAP signed and sealed by the bind, ldaps:// protected by TLS with the server's
// certificate checked and no SASL layer, ldapi:// bound with EXTERNAL; a list mixing
// them is never opened. Both ways to a server (the search session and the object
// layer's kept connections) are checked, through a wire that records what it is asked.
#include "directory/platform/ldap/BindProtection.h"
#include "directory/platform/ldap/ConnectionPool.h"
#include "directory/platform/ldap/LdapWire.h"
#include "directory/platform/ldap/PagedLdapClient.h"
#include "directory/platform/ldap/ServerText.h"
#include "directory/platform/ldap/UnreachableServers.h"

#include <QTest>

#include <optional>
#include <vector>

using namespace lumeran::platform;
using namespace lumeran::platform::ldapcommon;
using namespace Qt::StringLiterals;

// Registers the optional type so that QTest::addColumn and QFETCH can carry it; an empty optional
// in a row means the server text must be refused.
Q_DECLARE_METATYPE(std::optional<BindProtection>)

namespace {

// Records each session opened (its URI and protection) and each bind; everything succeeds.
class RecordingWire final : public LdapWire {
public:
    // One record per openProtected call, in call order; binds counts the bindAsCurrentUser calls
    // made on that session.
    struct Opened {
        QByteArray uri;
        BindProtection protection;
        int binds = 0;
    };
    std::vector<Opened> opened;

    WireSession* openProtected(const QByteArray& uri, const BindProtection& protection) override
    {
        opened.push_back({uri, protection});
        // The handle is the record's 1-based position in opened, not a pointer, so the first
        // session is handle 1 and never null; the second open returns 2, which of() maps to
        // opened.at(1).
        return reinterpret_cast<WireSession*>(opened.size());
    }
    void close(WireSession*) override {}
    QByteArray uriOf(WireSession* session) override { return of(session).uri; }
    quint32 setProtocolVersion(WireSession*, const void*) override { return kLdapSuccess; }
    quint32 bindAsCurrentUser(WireSession* session) override
    {
        ++of(session).binds;
        return kLdapSuccess;
    }
    // Clears the cookie and marks the search answered, succeeding with no entries.
    quint32 search(WireSession*, const WireSearch&, QByteArray& cookie, const EntryVisitor&, bool& answered) override
    {
        cookie.clear();
        answered = true;
        return kLdapSuccess;
    }
    // The asynchronous send, its result and rename are left failing with kLdapParamError.
    quint32 sendSearch(WireSession*, const WireSearch&, int&) override { return kLdapParamError; }
    quint32 searchResult(WireSession*, int, const EntryVisitor&, bool& answered) override
    {
        answered = false;
        return kLdapParamError;
    }
    quint32 rename(WireSession*, const QByteArray&, const QByteArray&, const QByteArray*) override
    {
        return kLdapParamError;
    }
    quint32 extendedError(WireSession*) override { return 0; }
    HRESULT bindFailureReason(quint32) override { return 0; }
    QString currentIdentity() override { return u"admin@CORP"_s; }

private:
    // at() throws std::out_of_range for a handle openProtected never issued, including null,
    // instead of reading past the vector.
    Opened& of(WireSession* session) { return opened.at(size_t(reinterpret_cast<quintptr>(session)) - 1); }
};

// The expected protections for plain, TLS and local-socket servers; each field is compared one by
// one at the end of the test.
constexpr BindProtection kSealed{Transport::Plain, BindMechanism::CurrentUser, true, false};
constexpr BindProtection kTls{Transport::Tls, BindMechanism::CurrentUser, false, true};
constexpr BindProtection kLocal{Transport::LocalSocket, BindMechanism::External, false, false};

} // namespace

class TestBindProtection : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sessionsAreProtected_data();
    void sessionsAreProtected();
};

void TestBindProtection::sessionsAreProtected_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<std::optional<BindProtection>>("protection"); // nothing: no session opened
    QTest::newRow("host: plain LDAP, sign and seal") << u"dc01"_s << std::optional(kSealed);
    QTest::newRow("host on the TLS port: still plain LDAP, sealed") << u"dc01:636"_s << std::optional(kSealed);
    QTest::newRow("several hosts") << u"dc01 dc02:3268"_s << std::optional(kSealed);
    QTest::newRow("empty: the client's default, sealed") << QString() << std::optional(kSealed);
    QTest::newRow("ldap URI") << u"ldap://dc01"_s << std::optional(kSealed);
    QTest::newRow("ldaps: TLS, certificate checked, no SASL layer") << u"ldaps://dc01"_s << std::optional(kTls);
    QTest::newRow("ldaps with port") << u"LDAPS://dc01:3269"_s << std::optional(kTls);
    QTest::newRow("two ldaps URIs") << u"ldaps://dc01 ldaps://dc02"_s << std::optional(kTls);
    QTest::newRow("ldapi: EXTERNAL") << u"ldapi:///"_s << std::optional(kLocal);
    // The three mixed rows expect an empty optional: neither client.init nor pool.run may open a
    // session on either wire.
    QTest::newRow("plain and TLS mixed: refused") << u"ldap://dc01 ldaps://dc02"_s << std::optional<BindProtection>();
    QTest::newRow("TLS and a bare host mixed: refused") << u"ldaps://dc01 dc02"_s << std::optional<BindProtection>();
    QTest::newRow("ldapi and plain mixed: refused") << u"ldapi:/// dc01"_s << std::optional<BindProtection>();
}

void TestBindProtection::sessionsAreProtected()
{
    QFETCH(QString, server);
    QFETCH(std::optional<BindProtection>, protection);
    // A URI is required for every row, refused ones included; the same URI goes to pool.run and
    // must be the uri recorded by both wires.
    const std::optional<QByteArray> uri = LdapUriFor(server, 389);
    QVERIFY(uri);

    // The search session.
    RecordingWire searchWire;
    PagedLdapClient client(searchWire);
    // Returns null when the text is refused, which must hold exactly for the rows whose expected
    // protection is empty.
    LdapSession* session = client.init(reinterpret_cast<const char16_t*>(server.utf16()), 389);
    QCOMPARE(session != nullptr, protection.has_value());
    if (session) {
        // Even with null credentials and the NTLM method, the bind must reach the wire as exactly
        // one bindAsCurrentUser, counted in binds.
        QCOMPARE(client.bind(session, nullptr, nullptr, kLdapAuthNtlm), kLdapSuccess);
        client.unbind(session);
    }

    // The object layer's kept connection for the same server.
    RecordingWire objectWire;
    // A fresh, empty set of unreachable servers, so no earlier failure can keep the pool from
    // trying this server.
    UnreachableServers unreachable;
    ConnectionPool pool(objectWire, unreachable);
    bool ran = false;
    // The callback is only reached once the pool has a session, so ran and a success code both
    // follow whether the text is accepted.
    const quint32 rc = pool.run(*uri, [&](WireSession*) {
        ran = true;
        return kLdapSuccess;
    });
    QCOMPARE(ran, protection.has_value());
    QCOMPARE(rc == kLdapSuccess, protection.has_value());

    // Both paths are held to the same rules: nothing opened when refused, otherwise exactly one
    // session with the expected URI and protection.
    for (const RecordingWire* wire : {&searchWire, &objectWire}) {
        if (!protection) {
            QVERIFY(wire->opened.empty());
            continue;
        }
        QCOMPARE(wire->opened.size(), size_t(1));
        const RecordingWire::Opened& opened = wire->opened.front();
        QCOMPARE(opened.uri, *uri);
        // The enums are cast to int so QCOMPARE can print them when they differ.
        QCOMPARE(int(opened.protection.transport), int(protection->transport));
        QCOMPARE(int(opened.protection.mechanism), int(protection->mechanism));
        QCOMPARE(opened.protection.signAndSeal, protection->signAndSeal);
        QCOMPARE(opened.protection.certificateChecked, protection->certificateChecked);
        // Exactly one bind per session; none, or a second bind, fails the row.
        QCOMPARE(opened.binds, 1);
    }
}

// Runs the test without a GUI application object.
QTEST_GUILESS_MAIN(TestBindProtection)
#include "tst_bindprotection.moc"
