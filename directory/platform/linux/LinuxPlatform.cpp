/*
 * Creates the process's one Linux platform on first use and returns its groups by reference.
 */
#include "directory/platform/RealPlatform.h"

#include "directory/platform/linux/LinuxPlatform.h"

namespace lumeran::platform {

RealGroups& RealPlatformGroups()
{
    static linuxos::LinuxPlatform real;
    static RealGroups groups{real.ldap.ldapClient, real.ldap.objects, real.network, real.kernel};
    return groups;
}

} // namespace lumeran::platform
