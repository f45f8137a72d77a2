/*
 * Answers two logon variables through the network object; every other name gets nothing.
 */
#include "directory/platform/linux/LogonVariables.h"

#include <vector>

namespace lumeran::platform::linuxos {

std::optional<QString> LogonVariable(const QString& name, NetworkManagement& network)
{
    // Names are compared case-insensitively, as Windows environment names are. A failed lookup
    // gives nothing.
    if (name.compare(QStringLiteral("LOGONSERVER"), Qt::CaseInsensitive) == 0) {
        QString controller;
        if (network.netGetDcName(nullptr, nullptr, controller) != 0)
            return std::nullopt;
        return controller;
    }
    if (name.compare(QStringLiteral("USERDOMAIN"), Qt::CaseInsensitive) == 0) {
        std::vector<DomainTrust> domains;
        // An empty server means the local computer, so this asks the domain controller found
        // through SRV records for the primary domain's NetBIOS name.
        if (network.dsEnumerateDomainTrusts(u"", kDsDomainPrimary, domains) != 0 || domains.empty()
            || !domains.front().netbiosDomainName)
            return std::nullopt;
        return *domains.front().netbiosDomainName;
    }
    return std::nullopt;
}

} // namespace lumeran::platform::linuxos
