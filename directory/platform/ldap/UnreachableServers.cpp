/*
 * Tracks, per server and identity, when the last failure was noted, and tells which codes count as
 * an unanswered server.
 */
#include "directory/platform/ldap/UnreachableServers.h"

#include "directory/platform/LdapClient.h"

namespace lumeran::platform::ldapcommon {

bool UnreachableServers::failedRecently(const Key& server)
{
    const auto failure = failures_.find(server);
    if (failure == failures_.end())
        return false;
    // A failure noted at 0 ms counts until 9999 ms; at 10000 ms its stale entry is erased, so the
    // map keeps only recent failures.
    if (failure->second.elapsed() < kWindowMs)
        return true;
    failures_.erase(failure);
    return false;
}

void UnreachableServers::noteFailure(const Key& server)
{
    failures_[server].start();
}

bool ServerDidNotAnswer(quint32 code)
{
    return code == kLdapTimeout || code == kLdapServerDown || code == kLdapConnectError;
}

} // namespace lumeran::platform::ldapcommon
