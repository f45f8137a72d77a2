// Network management on Linux: a domain's controllers from the DNS SRV records
// "_ldap._tcp.dc._msdcs.<domain>", and a server's primary domain from its rootDSE
// and the partitions container (ldap/PrimaryDomain.h).
#pragma once

#include "directory/platform/SystemServices.h"

namespace lumeran::platform::ldapcommon {
class ConnectionPool;
}

namespace lumeran::platform::linuxos {

// Asks the server for its domain on the platform's kept connections.
class LinuxNetwork final : public NetworkManagement {
public:
    explicit LinuxNetwork(ldapcommon::ConnectionPool& pool);
    quint32 netGetDcName(const char16_t* server, const char16_t* domain, QString& dcName) override;
    quint32 dsEnumerateDomainTrusts(const char16_t* server, quint32 flags, std::vector<DomainTrust>& domains) override;

private:
    ldapcommon::ConnectionPool& pool_;
};

// The DNS domain this machine belongs to: USERDNSDOMAIN, else the Kerberos default
// realm, else the host's own DNS domain; empty when none is known.
QString MachineDnsDomain();

} // namespace lumeran::platform::linuxos
