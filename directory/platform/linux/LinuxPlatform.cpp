#include "directory/platform/Platform.h"

#include "directory/platform/linux/LinuxKernel.h"
#include "directory/platform/linux/LinuxNetwork.h"
#include "directory/platform/linux/OpenLdapClient.h"
#include "directory/platform/linux/OpenLdapObjects.h"

namespace lumeran::platform {

namespace {

// The real implementation of each group, and the one in use.
template <class Group>
struct Real;
template <>
struct Real<LdapClient> {
    using Type = linuxos::OpenLdapClient;
};
template <>
struct Real<ObjectAccess> {
    using Type = linuxos::OpenLdapObjects;
};
template <>
struct Real<NetworkManagement> {
    using Type = linuxos::LinuxNetwork;
};
template <>
struct Real<KernelServices> {
    using Type = linuxos::LinuxKernel;
};

template <class Group>
Group*& Installed()
{
    static typename Real<Group>::Type real;
    static Group* current = &real;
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
