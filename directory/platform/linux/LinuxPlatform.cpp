#include "directory/platform/Platform.h"

#include "directory/platform/linux/LinuxPlatform.h"

namespace lumeran::platform {

namespace {

linuxos::LinuxPlatform& Real()
{
    static linuxos::LinuxPlatform real;
    return real;
}

// The real implementation of each group.
LdapClient& RealOf(LdapClient*) { return Real().ldapClient; }
ObjectAccess& RealOf(ObjectAccess*) { return Real().objects; }
NetworkManagement& RealOf(NetworkManagement*) { return Real().network; }
KernelServices& RealOf(KernelServices*) { return Real().kernel; }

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
