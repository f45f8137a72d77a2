// Where the two LDAP libraries differ (libldap on Linux, wldap32 on Windows): open a
// session, bind as the current user, one search request, one rename (each also sent
// without waiting, its answer taken later), the reason a bind failed. Everything above
// it (kept connections, search store, paging, status codes) is written once. Codes are
// LDAP result codes in the Windows client's numbering.
#pragma once

#include "directory/platform/ObjectLayer.h"
#include "directory/platform/ldap/BindProtection.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace lumeran::platform::ldapcommon {

// One session of the library underneath (its own handle type).
struct WireSession;

constexpr int kScopeBase = 0;
constexpr quint32 kLdapSuccessCode = 0;
constexpr int kScopeOneLevel = 1;

// The attribute list that asks for no attribute at all, only the entries.
inline const QByteArray kNoAttributes = QByteArrayLiteral("1.1");

// One entry of a search answer as the library hands it out.
class WireEntry {
public:
    virtual ~WireEntry() = default;
    // Each attribute the server returned, its name as the server wrote it (UTF-8), with
    // its values; the name and the values live only during the visit.
    virtual void forEachAttribute(
        const std::function<void(const QByteArray& name, const QList<QByteArrayView>& values)>& visit) const = 0;
};

struct WireSearch {
    QByteArray base; // UTF-8, as every text below
    int scope = kScopeBase;
    QByteArray filter;
    QByteArrayList attributes; // kNoAttributes for none, "*" for all ordinary ones
    int sizeLimit = 0;         // 0: no limit
    int pageSize = 0;          // 0: one request without the paged-results control
};

// Each entry's DN (null when the library gave none) and its attributes.
using EntryVisitor = std::function<void(const QByteArray& dn, const WireEntry& entry)>;

class LdapWire {
public:
    virtual ~LdapWire() = default;

    // A new session for a server URI list (ServerText's form), protected as
    // BindProtectionFor decides; null when it decides nothing (a mixture of transports).
    WireSession* open(const QByteArray& uri)
    {
        const std::optional<BindProtection> protection = BindProtectionFor(uri);
        return protection ? openProtected(uri, *protection) : nullptr;
    }
    // The library's part of open: a session with the settings every session here uses
    // (referrals not chased, time-outs, protocol version 3) and the transport and
    // certificate check protection asks for; bindAsCurrentUser binds as it says. Not
    // connected yet. Null when this library cannot reach such a URI.
    virtual WireSession* openProtected(const QByteArray& uri, const BindProtection& protection) = 0;
    // Closes the connection (bound or not) and releases the handle.
    virtual void close(WireSession* session) = 0;
    // The URI the session was opened for.
    virtual QByteArray uriOf(WireSession* session) = 0;
    virtual quint32 setProtocolVersion(WireSession* session, const void* version) = 0;
    // As the user who runs the program: no name, no password; protected as the session's
    // BindProtection says, or not at all (a session that cannot be sealed or whose TLS is
    // not up is not used).
    virtual quint32 bindAsCurrentUser(WireSession* session) = 0;
    // One request. With a page size, cookie carries where the next page starts (empty
    // before the first page; empty again after the last). answered: whether the server
    // sent a result (also for a failure it reports), rather than the call failing in
    // the client. Entries may be visited as they arrive, before the result: when none
    // comes (answered false), the entries visited are no part of any result.
    virtual quint32 search(WireSession* session, const WireSearch& request, QByteArray& cookie,
                           const EntryVisitor& visit, bool& answered) = 0;
    // The same request (without paging) sent without waiting for its answer:
    // kLdapSuccess and the request's number in messageId, or the failure, and nothing
    // was sent. Several may be in flight beside renames on the same session.
    virtual quint32 sendSearch(WireSession* session, const WireSearch& request, int& messageId) = 0;
    // Waits for the answer to a search sent, at most the session's time for one answer,
    // hands its entries to visit and gives its code; answered is false when none came:
    // kLdapTimeout when out of time, kLdapServerDown when the connection was lost.
    virtual quint32 searchResult(WireSession* session, int messageId, const EntryVisitor& visit, bool& answered) = 0;
    // Gives the object dn the name newRdn, inside newParent when it is not null; the old
    // RDN is deleted.
    virtual quint32 rename(WireSession* session, const QByteArray& dn, const QByteArray& newRdn,
                           const QByteArray* newParent) = 0;
    // The same rename sent without waiting for its answer: kLdapSuccess and the request's
    // number in messageId, or the failure, and nothing was sent. By default the rename is
    // made at once and its code kept for renameResult: a library without requests in
    // flight renames one at a time.
    virtual quint32 sendRename(WireSession* session, const QByteArray& dn, const QByteArray& newRdn,
                               const QByteArray* newParent, int& messageId)
    {
        messageId = int(rename(session, dn, newRdn, newParent));
        return kLdapSuccessCode;
    }
    // Waits for the answer to a rename sent, at most the session's time for one answer,
    // and gives its code; answered is false when none came (out of time, connection lost).
    // A signal does not end the wait.
    virtual quint32 renameResult(WireSession* session, int messageId, bool& answered)
    {
        Q_UNUSED(session);
        answered = true;
        return quint32(messageId);
    }
    // The security package's reason for the session's last failure (kSecEUntrustedRoot
    // for a server certificate the system does not trust); 0 when there is none.
    virtual quint32 extendedError(WireSession* session) = 0;
    // Why a bind as the current user that ended with code failed, when the user's own
    // credentials explain it (no ticket, expired); 0 otherwise.
    virtual HRESULT bindFailureReason(quint32 code) = 0;
    // Who binds: changes when the user's identity does, so kept state is never served
    // to another identity.
    virtual QString currentIdentity() = 0;
};

struct WireSessionCloser {
    LdapWire* wire;
    void operator()(WireSession* session) const { wire->close(session); }
};
using WireSessionHandle = std::unique_ptr<WireSession, WireSessionCloser>;

} // namespace lumeran::platform::ldapcommon
