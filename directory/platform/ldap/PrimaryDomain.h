// A server's primary domain as its directory tells it: the DNS name from the rootDSE's
// defaultNamingContext, the NetBIOS name from the partitions container (when the user
// may read it). Asked on the platform's kept connections.
#pragma once

#include "directory/platform/SystemServices.h"

namespace lumeran::platform::ldapcommon {

class ConnectionPool;

// 0, or the Windows error DsEnumerateDomainTrusts gives: the server cannot be reached
// (RPC_S_SERVER_UNAVAILABLE) or names no domain (ERROR_NO_SUCH_DOMAIN).
quint32 PrimaryDomainFromDirectory(ConnectionPool& pool, const QString& host, DomainTrust& primary);

// "DC=corp,DC=example,DC=com" -> "corp.example.com"; empty when the name holds other elements.
QString DnsNameFromDomainDn(const QString& dn);

} // namespace lumeran::platform::ldapcommon
