#include "commands/StartValues.h"

#include "directory/Environment.h"
#include "directory/platform/SystemServices.h"

namespace lumeran {

bool IsFrenchLocale()
{
    return GetLocaleString(platform::kLocaleSAbbrevLangName).startsWith(QStringLiteral("FR"), Qt::CaseSensitive);
}

QString ProposedBase(const QString& domainDN)
{
    return QStringLiteral("OU=TovrinAdm,") + domainDN;
}

QString PrimaryDomainDN(const QString& server)
{
    QString netbiosName;
    QString dnsName;
    QString domainDN;
    GetPrimaryDomain(server, netbiosName, dnsName, domainDN); // its status is of no use here
    return domainDN;
}

} // namespace lumeran
