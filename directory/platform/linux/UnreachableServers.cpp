#include "directory/platform/linux/UnreachableServers.h"

#include <ldap.h>

namespace lumeran::platform::linuxos {

bool UnreachableServers::failedRecently(const Key& server)
{
    const auto failure = failures_.find(server);
    if (failure == failures_.end())
        return false;
    if (failure->second.elapsed() < kWindowMs)
        return true;
    failures_.erase(failure);
    return false;
}

void UnreachableServers::noteFailure(const Key& server)
{
    failures_[server].start();
}

bool ServerDidNotAnswer(int openLdapCode)
{
    return openLdapCode == LDAP_TIMEOUT || openLdapCode == LDAP_SERVER_DOWN || openLdapCode == LDAP_CONNECT_ERROR;
}

} // namespace lumeran::platform::linuxos
