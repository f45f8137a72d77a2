#include "directory/platform/ldap/ConnectionPool.h"

#include "directory/platform/LdapClient.h"

namespace lumeran::platform::ldapcommon {

namespace {

bool ConnectionLost(quint32 rc)
{
    return rc == kLdapServerDown || rc == kLdapConnectError;
}

} // namespace

ConnectionPool::ConnectionPool(LdapWire& wire, UnreachableServers& unreachable)
    : wire_(wire), unreachable_(unreachable)
{
}

quint32 ConnectionPool::run(const QByteArray& uri, const std::function<quint32(WireSession*)>& operation, Retry retry)
{
    const UnreachableServers::Key key(uri, wire_.currentIdentity());
    if (unreachable_.failedRecently(key))
        return kLdapServerDown;
    // Without the user's credentials (no ticket, an expired one) every bind fails in the
    // client: after the server ended a session whose ticket expired, the calls that
    // follow fail at once with that reason instead of each opening a connection to learn it.
    // EXTERNAL on a local socket needs no ticket.
    const auto credentialsGone = [&] {
        const std::optional<BindProtection> protection = BindProtectionFor(uri);
        return protection && protection->mechanism == BindMechanism::CurrentUser
            && wire_.bindFailureReason(kLdapLocalError) != 0;
    };
    // A connection that timed out may still deliver the late answer: it is never used again.
    const auto failed = [&](quint32 rc) {
        connections_.erase(key);
        // A session the server ended for the user's expired ticket is no silent server.
        if (!credentialsGone())
            unreachable_.noteFailure(key);
        return rc == kLdapTimeout && retry == Retry::Never ? kLdapTimeout : kLdapServerDown;
    };
    const auto connect = [&]() -> quint32 {
        if (credentialsGone())
            return kLdapLocalError;
        WireSessionHandle session(wire_.open(uri), WireSessionCloser{&wire_});
        if (!session)
            return kLdapParamError;
        if (const quint32 rc = wire_.bindAsCurrentUser(session.get()); rc != kLdapSuccess) {
            if (const HRESULT reason = HRESULT(wire_.extendedError(session.get())); reason == kSecEUntrustedRoot)
                refusals_[key] = reason;
            return rc;
        }
        refusals_.erase(key);
        connections_.insert_or_assign(key, std::move(session));
        numbers_[key] = ++lastNumber_;
        return kLdapSuccess;
    };

    auto kept = connections_.find(key);
    if (kept != connections_.end()) {
        const quint32 rc = operation(kept->second.get());
        if (rc == kLdapTimeout)
            return failed(rc);
        if (!ConnectionLost(rc))
            return rc;
        connections_.erase(kept);
        if (retry == Retry::Never)
            return rc;
    }
    if (const quint32 rc = connect(); rc != kLdapSuccess)
        return ServerDidNotAnswer(rc) ? failed(kLdapServerDown) : rc;
    const quint32 rc = operation(connections_.at(key).get());
    if (ServerDidNotAnswer(rc))
        return failed(rc);
    return rc;
}

HRESULT ConnectionPool::refusal(const QByteArray& uri) const
{
    const auto found = refusals_.find(UnreachableServers::Key(uri, wire_.currentIdentity()));
    return found != refusals_.end() ? found->second : 0;
}

quint64 ConnectionPool::keptConnection(const QByteArray& uri) const
{
    const UnreachableServers::Key key(uri, wire_.currentIdentity());
    return connections_.count(key) != 0 ? numbers_.at(key) : 0;
}

} // namespace lumeran::platform::ldapcommon
