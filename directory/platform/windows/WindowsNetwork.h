// Network management on Windows, from Windows itself: a domain's controller from the
// domain controller locator (DsGetDcName, else NetGetDCName), a server's primary
// domain from DsEnumerateDomainTrusts, or from the logon's USERDNSDOMAIN and USERDOMAIN
// when no domain controller answers the locator.
#pragma once

#include "directory/platform/SystemServices.h"

namespace lumeran::platform::windowsos {

class WindowsNetwork final : public NetworkManagement {
public:
    quint32 netGetDcName(const char16_t* server, const char16_t* domain, QString& dcName) override;
    quint32 dsEnumerateDomainTrusts(const char16_t* server, quint32 flags, std::vector<DomainTrust>& domains) override;
};

} // namespace lumeran::platform::windowsos
