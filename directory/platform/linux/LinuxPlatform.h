// The Linux platform as one object: the real implementation of each platform group and
// the state they share from call to call (who the user is, the kept connections, the
// attributes readers ask for, what the last search fetched for the reads after it, the
// servers that just stopped answering). The
// process has one, made at its first platform call and dropped at exit, which unbinds
// the kept connections.
#pragma once

#include "directory/platform/linux/AskedAttributes.h"
#include "directory/platform/linux/ConnectionPool.h"
#include "directory/platform/linux/KerberosIdentity.h"
#include "directory/platform/linux/LinuxKernel.h"
#include "directory/platform/linux/LinuxNetwork.h"
#include "directory/platform/linux/OpenLdapClient.h"
#include "directory/platform/linux/OpenLdapObjects.h"
#include "directory/platform/linux/SearchStore.h"

namespace lumeran::platform::linuxos {

struct LinuxPlatform {
    KerberosIdentity identity;
    UnreachableServers unreachable;
    ConnectionPool connections{identity, unreachable};
    AskedAttributes askedAttributes;
    SearchStore searchStore;
    OpenLdapClient ldapClient{identity, askedAttributes, searchStore, unreachable};
    OpenLdapObjects objects{connections, identity, askedAttributes, searchStore};
    LinuxNetwork network{connections};
    LinuxKernel kernel{network, identity};
};

} // namespace lumeran::platform::linuxos
