// The Linux platform as one object: the real implementation of each platform group and
// the state they share from call to call (who the user is, and the LDAP state both
// systems share: ldap/LdapPlatform.h). The process has one, made at its first platform
// call and dropped at exit, which unbinds the kept connections.
#pragma once

#include "directory/platform/ldap/LdapPlatform.h"
#include "directory/platform/linux/KerberosIdentity.h"
#include "directory/platform/linux/LinuxKernel.h"
#include "directory/platform/linux/LinuxNetwork.h"
#include "directory/platform/linux/OpenLdapWire.h"

namespace lumeran::platform::linuxos {

struct LinuxPlatform {
    KerberosIdentity identity;
    OpenLdapWire wire{identity};
    ldapcommon::LdapPlatform ldap{wire};
    LinuxNetwork network{ldap.connections};
    LinuxKernel kernel{network, identity};
};

} // namespace lumeran::platform::linuxos
