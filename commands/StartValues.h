// What the program proposes at start: the interface language, the server and the
// search base, from the environment of the logged-on user.
#pragma once

#include <QString>

namespace lumeran {

// The locale's abbreviated language name begins with "FR" (in capitals).
bool IsFrenchLocale();

// "OU=TovrinAdm," followed by the domain's DN (which may be empty).
QString ProposedBase(const QString& domainDN);

// The domain DN of the server's primary domain; empty when it cannot be found.
QString PrimaryDomainDN(const QString& server);

} // namespace lumeran
