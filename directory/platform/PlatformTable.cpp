// The table of platform groups: the real ones, or a test's replacement for a scope.
// Compiled into each system's platform library, which gives the real groups.
#include "directory/platform/Platform.h"

#include "directory/platform/RealPlatform.h"

namespace lumeran::platform {

namespace {

// The real implementation of each group.
LdapClient& RealOf(LdapClient*) { return RealPlatformGroups().ldapClient; }
ObjectAccess& RealOf(ObjectAccess*) { return RealPlatformGroups().objects; }
NetworkManagement& RealOf(NetworkManagement*) { return RealPlatformGroups().network; }
KernelServices& RealOf(KernelServices*) { return RealPlatformGroups().kernel; }

// The implementation in use.
template <class Group>
Group*& Installed()
{
    static Group* current = &RealOf(static_cast<Group*>(nullptr));
    return current;
}

} // namespace

LdapClient& ldapClient() { return *Installed<LdapClient>(); }
ObjectAccess& objectAccess() { return *Installed<ObjectAccess>(); }
NetworkManagement& networkManagement() { return *Installed<NetworkManagement>(); }
KernelServices& kernelServices() { return *Installed<KernelServices>(); }

template <class Group>
ScopedPlatform<Group>::ScopedPlatform(Group& replacement)
    : previous_(Installed<Group>())
{
    Installed<Group>() = &replacement;
}

template <class Group>
ScopedPlatform<Group>::~ScopedPlatform()
{
    Installed<Group>() = previous_;
}

template class ScopedPlatform<LdapClient>;
template class ScopedPlatform<ObjectAccess>;
template class ScopedPlatform<NetworkManagement>;
template class ScopedPlatform<KernelServices>;

} // namespace lumeran::platform
