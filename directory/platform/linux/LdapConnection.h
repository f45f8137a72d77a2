// libldap sessions as the rest of the Linux platform layer uses them: the URI for a
// server text and port, the session settings, the bind as the current user (SASL
// GSSAPI with the Kerberos ticket cache, EXTERNAL on ldapi://), RAII handles, and
// libldap's result codes in the Windows LDAP client's numbering.
#pragma once

#include <QByteArray>
#include <QString>

#include <ldap.h>

#include <memory>

namespace lumeran::platform::linuxos {

struct LdapUnbinder {
    void operator()(LDAP* ld) const { ldap_unbind_ext_s(ld, nullptr, nullptr); }
};
using LdapHandle = std::unique_ptr<LDAP, LdapUnbinder>;

struct LdapMessageFreer {
    void operator()(LDAPMessage* message) const { ldap_msgfree(message); }
};
using LdapMessageHandle = std::unique_ptr<LDAPMessage, LdapMessageFreer>;

struct LdapMemFreer {
    void operator()(char* text) const { ldap_memfree(text); }
};
using LdapText = std::unique_ptr<char, LdapMemFreer>;

// "ldap://host:port" for each space-separated host of the server text; a text that
// already holds URIs ("ldapi://...") is taken as it is. Empty for an empty server
// text: the session then goes to the client configuration's default server.
QByteArray LdapUriFor(const QString& serverText, quint32 port);

// A new session for the URI with the settings every session here uses: referrals
// not chased, no reverse-DNS canonicalisation of the host for Kerberos, at least
// 56 bits of SASL protection, a connect time-out. Null when the URI is malformed.
LdapHandle OpenLdapSession(const QByteArray& uri);

// Binds as the user who runs the program: no name, no password. A libldap code.
int BindAsCurrentUser(LDAP* ld);

// libldap's client-side codes (negative) in the Windows numbering (0x51 server
// down, 0x52 local error, ...); server result codes are the same in both.
quint32 ToWindowsLdapCode(int openLdapCode);

// The Kerberos principal of the default ticket cache, empty when there is none.
QString CurrentPrincipal();

QString FromUtf8(const char* text);

} // namespace lumeran::platform::linuxos
