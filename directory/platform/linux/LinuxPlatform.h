// The Linux platform as one object: the real implementation of each platform group and
// the state they share from call to call (who the user is, the kept connections). The
// process has one, made at its first platform call and dropped at exit, which unbinds
// the kept connections.
#pragma once

#include "directory/platform/linux/ConnectionPool.h"
#include "directory/platform/linux/KerberosIdentity.h"
#include "directory/platform/linux/LinuxKernel.h"
#include "directory/platform/linux/LinuxNetwork.h"
#include "directory/platform/linux/OpenLdapClient.h"
#include "directory/platform/linux/OpenLdapObjects.h"

namespace lumeran::platform::linuxos {

struct LinuxPlatform {
    KerberosIdentity identity;
    ConnectionPool connections{identity};
    OpenLdapClient ldapClient;
    OpenLdapObjects objects{connections, identity};
    LinuxNetwork network{connections};
    LinuxKernel kernel{network};
};

} // namespace lumeran::platform::linuxos
