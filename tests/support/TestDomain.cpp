#include "tests/support/TestDomain.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace lumeran::testing {

TestDomain TestDomain::fromEnvironment()
{
    TestDomain d;
    d.server = qEnvironmentVariable("LUMERAN_TEST_SERVER");
    d.base = qEnvironmentVariable("LUMERAN_TEST_BASE");
    d.domainDn = qEnvironmentVariable("LUMERAN_TEST_DOMAIN_DN");
    d.adminCcache = qEnvironmentVariable("LUMERAN_TEST_ADMIN_CCACHE");
    d.userCcache = qEnvironmentVariable("LUMERAN_TEST_USER_CCACHE");
    d.stopCommand = qEnvironmentVariable("LUMERAN_TEST_DC_STOP");
    d.startCommand = qEnvironmentVariable("LUMERAN_TEST_DC_START");
    d.bulkUsers = qEnvironmentVariableIntValue("LUMERAN_TEST_USERS");
    QFile file(qEnvironmentVariable("LUMERAN_TEST_USERS_FILE"));
    if (file.open(QIODevice::ReadOnly)) {
        const QJsonArray users = QJsonDocument::fromJson(file.readAll()).object().value(u"users").toArray();
        for (const QJsonValue& value : users) {
            const QJsonObject u = value.toObject();
            d.users.append({u.value(u"dn").toString(), u.value(u"cn").toString(), u.value(u"sAMAccountName").toString(),
                            u.value(u"givenName").toString(), u.value(u"sn").toString(), u.value(u"title").toString()});
        }
    }
    return d;
}

QStringList TestDomain::ldapsearchDns(const QString& base, const QString& filter, const QString& scope)
{
    QProcess ldapsearch;
    ldapsearch.start(QStringLiteral("ldapsearch"),
                     {QStringLiteral("-Y"), QStringLiteral("GSSAPI"), QStringLiteral("-N"), QStringLiteral("-Q"),
                      QStringLiteral("-LLL"), QStringLiteral("-o"), QStringLiteral("ldif-wrap=no"),
                      QStringLiteral("-E"), QStringLiteral("pr=500/noprompt"), QStringLiteral("-H"),
                      QStringLiteral("ldap://") + qEnvironmentVariable("LUMERAN_TEST_SERVER"), QStringLiteral("-s"),
                      scope, QStringLiteral("-b"), base, filter, QStringLiteral("1.1")});
    ldapsearch.waitForFinished(120000);
    QStringList dns;
    for (const QByteArray& line : ldapsearch.readAllStandardOutput().split('\n')) {
        if (line.startsWith("dn:: "))
            dns << QString::fromUtf8(QByteArray::fromBase64(line.mid(5)));
        else if (line.startsWith("dn: "))
            dns << QString::fromUtf8(line.mid(4));
    }
    return dns;
}

ScopedIdentity::ScopedIdentity(const QString& ccache)
    : previous_(qgetenv("KRB5CCNAME"))
{
    qputenv("KRB5CCNAME", ccache.toUtf8());
}

ScopedIdentity::~ScopedIdentity()
{
    qputenv("KRB5CCNAME", previous_);
}

} // namespace lumeran::testing
