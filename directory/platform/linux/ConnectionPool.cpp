/*
 * Runs operations on one kept, bound connection per server and identity, reconnecting once when a
 * kept one is lost, and notes unanswered servers in UnreachableServers so later calls fail at
 * once.
 */
#include "directory/platform/linux/ConnectionPool.h"

#include "directory/platform/linux/PipeSignal.h"

namespace lumeran::platform::linuxos {

namespace {

bool ConnectionLost(int rc)
{
    return rc == LDAP_SERVER_DOWN || rc == LDAP_CONNECT_ERROR;
}

} // namespace

ConnectionPool::ConnectionPool(KerberosIdentity& identity, UnreachableServers& unreachable)
    : identity_(identity), unreachable_(unreachable)
{
}

int ConnectionPool::run(const QByteArray& uri, const std::function<int(LDAP*)>& operation, Retry retry)
{
    const PipeSignalHeld held;
    // The key follows the current principal, so a changed ticket identity gets a connection of its
    // own.
    const UnreachableServers::Key key(uri, identity_.currentPrincipal());
    if (unreachable_.failedRecently(key))
        return LDAP_SERVER_DOWN;
    // A connection that timed out may still deliver the late answer: it is never used again.
    const auto failed = [&](int rc) {
        connections_.erase(key);
        unreachable_.noteFailure(key);
        // Only a time-out under Retry::Never stays LDAP_TIMEOUT; every other failure reads as
        // LDAP_SERVER_DOWN.
        return rc == LDAP_TIMEOUT && retry == Retry::Never ? LDAP_TIMEOUT : LDAP_SERVER_DOWN;
    };
    const auto connect = [&]() -> int {
        LdapHandle ld = OpenLdapSession(uri);
        if (!ld)
            return LDAP_PARAM_ERROR;
        if (const int rc = BindAsCurrentUser(ld.get()); rc != LDAP_SUCCESS)
            return rc;
        connections_[key] = std::move(ld);
        return LDAP_SUCCESS;
    };

    auto kept = connections_.find(key);
    if (kept != connections_.end()) {
        const int rc = operation(kept->second.get());
        if (rc == LDAP_TIMEOUT)
            return failed(rc);
        if (!ConnectionLost(rc))
            return rc;
        // A lost kept connection is dropped; when retry is allowed, control falls through to one
        // fresh connect and a second try of the operation.
        connections_.erase(kept);
        if (retry == Retry::Never)
            return rc;
    }
    if (const int rc = connect(); rc != LDAP_SUCCESS)
        return ServerDidNotAnswer(rc) ? failed(LDAP_SERVER_DOWN) : rc;
    const int rc = operation(connections_[key].get());
    if (ServerDidNotAnswer(rc))
        return failed(rc);
    return rc;
}

} // namespace lumeran::platform::linuxos
