// The LDAP search session: one session opened, bound as the current user, searched
// and closed per call, handing back the DNs in the server's order.
#pragma once

#include "directory/platform/LdapClient.h"

#include <QStringList>

#include <memory>

namespace lumeran {

// Owns a session handle and unbinds it, bound or not.
struct DirectorySessionCloser {
    void operator()(platform::LdapSession* session) const;
};
using DirectorySession = std::unique_ptr<platform::LdapSession, DirectorySessionCloser>;

enum LdapScope { ScopeBase = 0, ScopeOneLevel = 1, ScopeSubtree = 2 };

// 0 once bound; 1 when no session was created; else the LDAP code of the failed step.
// The session is handed back whenever one exists.
int LDAPOpen(const QString& server, quint16 port, qint32 protocolVersion, DirectorySession& session);

// What the status of LDAPOpen does not tell: the search's own LDAP code (0 when it
// ended normally, also without entries), and the client's extended error for a failed
// bind or search (a Kerberos reason, for example; 0 when there is none).
// When something failed, where the session went: each server as a URI with the port
// it used (empty when the client cannot say).
struct SearchOutcome {
    quint32 searchCode = 0;
    quint32 extendedError = 0;
    QString tried;
};

// The message text of an LDAP code (the system's text for the Windows error the client
// maps it to), first line only; empty when there is none.
QString GetLdapMessage(quint32 ldapCode);

// The status of LDAPOpen; every entry's DN in server order, also when the search
// itself fails part way (its own outcome never reaches the status, only `outcome`).
// A server text with a NUL gives 1 (no session); a base or filter with one is not
// searched (the parameter-error code).
int LDAPSearchDNs(const QString& server, quint16 port, const QString& base, int scope, const QString& filter,
                  QStringList& dns, SearchOutcome* outcome = nullptr);

} // namespace lumeran
