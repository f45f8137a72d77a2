// What both systems' platforms share over their LDAP library: the kept connections,
// the attributes readers ask for, what the last search fetched for the reads after it,
// the servers that just stopped answering, and the LDAP client and object layer over
// them. Each system's platform (linux/LinuxPlatform.h, windows/WindowsPlatform.h) holds
// one for the process, made at its first platform call and dropped at exit, which
// unbinds the kept connections.
#pragma once

#include "directory/platform/ldap/AskedAttributes.h"
#include "directory/platform/ldap/ConnectionPool.h"
#include "directory/platform/ldap/LdapObjects.h"
#include "directory/platform/ldap/PagedLdapClient.h"
#include "directory/platform/ldap/SearchStore.h"
#include "directory/platform/ldap/UnreachableServers.h"

namespace lumeran::platform::ldapcommon {

struct LdapPlatform {
    explicit LdapPlatform(LdapWire& wire)
        : connections(wire, unreachable), ldapClient(wire, askedAttributes, searchStore, unreachable),
          objects(connections, askedAttributes, searchStore)
    {
    }

    UnreachableServers unreachable;
    AskedAttributes askedAttributes;
    SearchStore searchStore;
    ConnectionPool connections;
    PagedLdapClient ldapClient;
    LdapObjects objects;
};

} // namespace lumeran::platform::ldapcommon
