// What the AD domain fixture (tests/fixtures/ad-domain) tells a test about the
// domain it started: server, base, identities, the fixed users.
#pragma once

#include <QString>
#include <QStringList>

namespace lumeran::testing {

struct FixedUser {
    QString dn;
    QString cn;
    QString sAMAccountName;
    QString givenName;
    QString sn;
    QString title;
};

struct TestDomain {
    QString server;
    QString base;
    QString domainDn;
    QString adminCcache;
    QString userCcache;
    QString stopCommand;
    QString startCommand;
    int bulkUsers = 0;
    QList<FixedUser> users;

    // Empty server when not run inside the fixture.
    static TestDomain fromEnvironment();
    // The DNs in the server's order as ldapsearch lists them.
    static QStringList ldapsearchDns(const QString& base, const QString& filter, const QString& scope = QStringLiteral("sub"));
};

// Sets KRB5CCNAME for the scope, then restores it.
class ScopedIdentity {
public:
    explicit ScopedIdentity(const QString& ccache);
    ~ScopedIdentity();

private:
    QByteArray previous_;
};

} // namespace lumeran::testing
