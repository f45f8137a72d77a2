/*
 * Asks the platform's kernel and network services about the machine and the user: environment
 * variables, a domain controller, the primary domain and its DN, the user's principal name and
 * locale text. Every call goes through kernelServices() or networkManagement(), with QString
 * arguments passed as ZeroTerminated text. Most queries return an empty string when they fail.
 */
#include "directory/Environment.h"

#include "directory/ZeroTerminated.h"
#include "directory/platform/Platform.h"
#include "text/AsciiCase.h"
#include "text/DistinguishedName.h"

#include <vector>

namespace lumeran {

using namespace platform;

namespace {

// Characters of a zero-terminated buffer up to the first zero.
QString TextUpToZero(const std::vector<char16_t>& buffer)
{
    const auto end = std::find(buffer.begin(), buffer.end(), u'\0');
    return QString::fromUtf16(buffer.data(), end - buffer.begin());
}

} // namespace

QString ExpandEnvString(const QString& source)
{
    KernelServices& kernel = kernelServices();
    // A first call without a buffer gets the size needed, counting the terminating zero; 0 means
    // the expansion failed.
    const quint32 size = kernel.expandEnvironmentStrings(ZeroTerminated(source), nullptr, 0);
    if (size == 0)
        return {};
    std::vector<char16_t> buffer(size, u'\0');
    kernel.expandEnvironmentStrings(ZeroTerminated(source), buffer.data(), size);
    return QString::fromUtf16(buffer.data(), qsizetype(size) - 1);
}

QString StripUNCPrefix(const QString& name)
{
    // Only names longer than the two leading backslashes lose them. Any other name, including the
    // bare pair, gives empty rather than the name itself.
    if (name.size() > 2 && name.startsWith(QStringLiteral("\\\\")))
        return name.mid(2);
    return {};
}

QString GetDefaultServer()
{
    const QString logon = StripUNCPrefix(ExpandEnvString(QStringLiteral("%LOGONSERVER%")));
    const QString domain = ExpandEnvString(QStringLiteral("%USERDOMAIN%"));
    // A domain controller is looked up when the logon server and the user domain are both empty,
    // or equal ignoring ASCII case. Otherwise the logon server is returned, even when it is empty
    // and only the domain is set.
    const bool same = (logon.isEmpty() && domain.isEmpty())
        || (!logon.isEmpty() && !domain.isEmpty() && EqualIgnoringAsciiCase(logon, domain));
    return same ? StripUNCPrefix(GetDCName(QString())) : logon;
}

QString GetDCName(const QString& domain)
{
    QString answer;
    // Any nonzero status gives empty; an empty domain is passed as null.
    if (networkManagement().netGetDcName(nullptr, domain.isEmpty() ? nullptr : ZeroTerminated(domain), answer) != 0)
        return {};
    return answer;
}

quint32 GetPrimaryDomain(const QString& server, QString& netbiosName, QString& dnsName, QString& domainDN)
{
    netbiosName.clear();
    dnsName.clear();
    domainDN.clear();
    std::vector<DomainTrust> domains;
    if (const quint32 status = networkManagement().dsEnumerateDomainTrusts(ZeroTerminated(server), kDsDomainPrimary,
                                                                           domains);
        status != 0)
        return status;
    if (!domains.empty()) {
        netbiosName = domains.front().netbiosDomainName.value_or(QString());
        dnsName = AsciiLowerText(domains.front().dnsDomainName.value_or(QString()));
    }

    QString rest = dnsName;
    // Each dot-separated label adds ",DC=label", and the leading comma is then removed. So
    // "corp.example.com" gives "DC=corp,DC=example,DC=com", and an empty DNS name gives "DC=".
    for (qsizetype dot; (dot = rest.indexOf(u'.')) >= 0; rest = rest.mid(dot + 1))
        domainDN += QStringLiteral(",DC=") + rest.left(dot);
    domainDN += QStringLiteral(",DC=") + rest;
    domainDN.remove(0, 1);
    return 0;
}

QString LoggedOnPrincipal()
{
    return kernelServices().userPrincipalName();
}

QString GetLocaleString(quint32 type)
{
    KernelServices& kernel = kernelServices();
    const int size = kernel.getLocaleInfo(kLocaleUserDefault, type, nullptr, 0);
    if (size <= 0)
        return {};
    std::vector<char16_t> buffer(size_t(size), u'\0');
    kernel.getLocaleInfo(kLocaleUserDefault, type, buffer.data(), size);
    return TextUpToZero(buffer);
}

} // namespace lumeran
