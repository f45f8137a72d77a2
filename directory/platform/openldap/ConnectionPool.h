// One bound connection per server and identity (URI, Kerberos principal) for the
// life of the process, the way a native object layer keeps its connection while
// objects on that server are in use. Callers still open and release per call; only
// the connection underneath stays. Used from the one user-interface thread.
#pragma once

#include "directory/platform/openldap/LdapConnection.h"

#include <functional>
#include <map>
#include <utility>

namespace lumeran::platform::openldap {

class ConnectionPool {
public:
    static ConnectionPool& instance();

    // Runs the operation on a bound connection for the URI and returns its libldap
    // code; a failed connect or bind gives that step's code. A kept connection that
    // the server has dropped is replaced once and the operation run again.
    int run(const QByteArray& uri, const std::function<int(LDAP*)>& operation);

    void closeAll();

private:
    std::map<std::pair<QByteArray, QString>, LdapHandle> connections_;
};

} // namespace lumeran::platform::openldap
