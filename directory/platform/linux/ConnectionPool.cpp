#include "directory/platform/linux/ConnectionPool.h"

namespace lumeran::platform::linuxos {

namespace {

bool ConnectionLost(int rc)
{
    return rc == LDAP_SERVER_DOWN || rc == LDAP_CONNECT_ERROR;
}

} // namespace

ConnectionPool::ConnectionPool(KerberosIdentity& identity)
    : identity_(identity)
{
}

int ConnectionPool::run(const QByteArray& uri, const std::function<int(LDAP*)>& operation, Retry retry)
{
    const auto key = std::make_pair(uri, identity_.currentPrincipal());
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
        if (!ConnectionLost(rc))
            return rc;
        connections_.erase(kept);
        if (retry == Retry::Never)
            return rc;
    }
    if (const int rc = connect(); rc != LDAP_SUCCESS)
        return rc;
    return operation(connections_[key].get());
}

} // namespace lumeran::platform::linuxos
