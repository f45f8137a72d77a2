#include "commands/StartValues.h"

#include "directory/Environment.h"

namespace lumeran {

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
