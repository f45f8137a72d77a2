/*
 * Makes the Windows platform on the first call; every later call returns the same groups wired to
 * its parts.
 */
#include "directory/platform/RealPlatform.h"

#include "directory/platform/windows/WindowsPlatform.h"

namespace lumeran::platform {

RealGroups& RealPlatformGroups()
{
    static windowsos::WindowsPlatform real;
    static RealGroups groups{real.ldap.ldapClient, real.ldap.objects, real.network, real.kernel};
    return groups;
}

} // namespace lumeran::platform
