// The LDAP library seam over libldap: sessions with SASL GSSAPI (the Kerberos ticket
// cache; EXTERNAL on ldapi://; over ldaps:// TLS with the certificate checked, and no
// SASL layer), paged searches, renames, and libldap's codes in the
// Windows client's numbering. Each call into libldap holds SIGPIPE (PipeSignal.h).
#pragma once

#include "directory/platform/ldap/LdapWire.h"

namespace lumeran::platform::linuxos {

class KerberosIdentity;

class OpenLdapWire final : public ldapcommon::LdapWire {
public:
    explicit OpenLdapWire(KerberosIdentity& identity);

    ldapcommon::WireSession* openProtected(const QByteArray& uri,
                                           const ldapcommon::BindProtection& protection) override;
    void close(ldapcommon::WireSession* session) override;
    QByteArray uriOf(ldapcommon::WireSession* session) override;
    quint32 setProtocolVersion(ldapcommon::WireSession* session, const void* version) override;
    quint32 bindAsCurrentUser(ldapcommon::WireSession* session) override;
    quint32 search(ldapcommon::WireSession* session, const ldapcommon::WireSearch& request, QByteArray& cookie,
                   const ldapcommon::EntryVisitor& visit, bool& answered) override;
    quint32 sendSearch(ldapcommon::WireSession* session, const ldapcommon::WireSearch& request,
                       int& messageId) override;
    quint32 searchResult(ldapcommon::WireSession* session, int messageId, const ldapcommon::EntryVisitor& visit,
                         bool& answered) override;
    quint32 rename(ldapcommon::WireSession* session, const QByteArray& dn, const QByteArray& newRdn,
                   const QByteArray* newParent) override;
    quint32 sendRename(ldapcommon::WireSession* session, const QByteArray& dn, const QByteArray& newRdn,
                       const QByteArray* newParent, int& messageId) override;
    quint32 renameResult(ldapcommon::WireSession* session, int messageId, bool& answered) override;
    quint32 extendedError(ldapcommon::WireSession* session) override;
    HRESULT bindFailureReason(quint32 code) override;
    QString currentIdentity() override;

private:
    KerberosIdentity& identity_;
};

} // namespace lumeran::platform::linuxos
