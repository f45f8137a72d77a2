// Where the program stands: the server to propose, the primary domain, the user's language.
#pragma once

#include <QString>

namespace lumeran {

QString ExpandEnvString(const QString& source);
QString StripUNCPrefix(const QString& name);
QString GetDefaultServer();
QString GetDCName(const QString& domain);
// A Windows system error code; the three outputs are cleared first.
quint32 GetPrimaryDomain(const QString& server, QString& netbiosName, QString& dnsName, QString& domainDN);
QString GetLocaleString(quint32 type);
// The logged-on user's principal name ("user@REALM"); empty when there is none.
QString LoggedOnPrincipal();

} // namespace lumeran
