// libldap sessions as the rest of the Linux platform layer uses them: the session
// settings, the bind as the current user (SASL GSSAPI with the Kerberos ticket cache,
// EXTERNAL on ldapi://), and libldap's result codes in the Windows LDAP client's
// numbering. The URI for a server text: ldap/ServerText.h.
#pragma once

#include "directory/platform/ldap/BindProtection.h"
#include "directory/platform/linux/CHandles.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <chrono>
#include <optional>
#include <vector>

namespace lumeran::platform::linuxos {

// A new session for the URI with the settings every session here uses: referrals
// not chased, no reverse-DNS canonicalisation of the host for Kerberos, a connect
// time-out, a time-out on every answer (a call that waits longer gives LDAP_TIMEOUT),
// a wait that a handled signal interrupts goes on, TCP keep-alive; and where the
// protection checks the certificate, TLS that demands one the system trusts (the
// CA of TLS_CACERT in ldap.conf, or LDAPTLS_CACERT), whatever TLS_REQCERT says.
// Null when the URI is malformed.
LdapHandle OpenLdapSession(const QByteArray& uri, const ldapcommon::BindProtection& protection);

// How long the session waits for the answer to one request.
timeval AnswerTimeout(LDAP* ld);

// The end of the wait for one answer that comes in several messages (the entries of a
// search page, then its result): each call waits for what is left of it.
class AnswerDeadline {
public:
    // A negative time-out: no end.
    explicit AnswerDeadline(timeval timeout);
    // What is left, never below zero; null when there is no end.
    timeval* remaining(timeval& left) const;

private:
    std::optional<std::chrono::steady_clock::time_point> end_;
};

// Binds as the user who runs the program: no name, no password; SASL GSSAPI with at
// least 56 bits of protection on plain LDAP, with no SASL layer over TLS (which must be
// up), EXTERNAL on a local socket. A libldap code.
int BindAsCurrentUser(LDAP* ld, const ldapcommon::BindProtection& protection);

// Whether a bind that ended with bindCode failed because TLS refused the server's
// certificate (rather than a server that cannot be reached or does not speak TLS).
bool CertificateRefused(LDAP* ld, int bindCode);

// libldap's client-side codes (negative) in the Windows numbering (0x51 server
// down, 0x52 local error, ...); server result codes are the same in both.
quint32 ToWindowsLdapCode(int openLdapCode);

QString FromUtf8(const char* text);

// The names as libldap takes a list of attributes: pointers into names, then a null.
std::vector<char*> AttributeList(const QByteArrayList& names);

} // namespace lumeran::platform::linuxos
