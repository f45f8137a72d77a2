// What the programs propose at start: the search base, from the environment of the
// logged-on user and the server's domain.
#pragma once

#include <QString>

namespace lumeran {

// "OU=TovrinAdm," followed by the domain's DN (which may be empty).
QString ProposedBase(const QString& domainDN);

// The domain DN of the server's primary domain; empty when it cannot be found.
QString PrimaryDomainDN(const QString& server);

} // namespace lumeran
