// The LDAP library seam over wldap32, the Windows LDAP client: the Negotiate bind as
// the logged-on user with signing and sealing required on plain LDAP, over TLS (the
// certificate checked against the Windows store) without them, referrals off, paged searches,
// renames, time-outs. Its codes are already in the Windows numbering.
#pragma once

#include "directory/platform/ldap/LdapWire.h"

#include <optional>

namespace lumeran::platform::windowsos {

class WldapWire final : public ldapcommon::LdapWire {
public:
    ldapcommon::WireSession* openProtected(const QByteArray& uri,
                                           const ldapcommon::BindProtection& protection) override;
    void close(ldapcommon::WireSession* session) override;
    QByteArray uriOf(ldapcommon::WireSession* session) override;
    quint32 setProtocolVersion(ldapcommon::WireSession* session, const void* version) override;
    quint32 bindAsCurrentUser(ldapcommon::WireSession* session) override;
    quint32 search(ldapcommon::WireSession* session, const ldapcommon::WireSearch& request, QByteArray& cookie,
                   const ldapcommon::EntryVisitor& visit, bool& answered) override;
    // Reads in flight beside the renames: ldap_search_extW, then ldap_result.
    quint32 sendSearch(ldapcommon::WireSession* session, const ldapcommon::WireSearch& request,
                       int& messageId) override;
    quint32 searchResult(ldapcommon::WireSession* session, int messageId, const ldapcommon::EntryVisitor& visit,
                         bool& answered) override;
    quint32 rename(ldapcommon::WireSession* session, const QByteArray& dn, const QByteArray& newRdn,
                   const QByteArray* newParent) override;
    // Renames in flight: ldap_rename_extW, then ldap_result for each answer.
    quint32 sendRename(ldapcommon::WireSession* session, const QByteArray& dn, const QByteArray& newRdn,
                       const QByteArray* newParent, int& messageId) override;
    quint32 renameResult(ldapcommon::WireSession* session, int messageId, bool& answered) override;
    quint32 extendedError(ldapcommon::WireSession* session) override;
    HRESULT bindFailureReason(quint32 code) override;
    QString currentIdentity() override;
};

// The wldap32 host list and port for a URI list in ServerText's form: "ldap://a:389
// ldap://b:389" -> "a:389 b:389" (whether it is TLS is the session's BindProtection).
// Nothing for ldapi:// (no such thing on Windows).
struct WldapHosts {
    QString hosts; // empty: the domain of the logged-on user (serverless)
};
std::optional<WldapHosts> WldapHostsFor(const QByteArray& uri);

} // namespace lumeran::platform::windowsos
