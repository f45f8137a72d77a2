#include "directory/platform/Platform.h"

#include "directory/platform/openldap/LinuxKernel.h"
#include "directory/platform/openldap/LinuxNetwork.h"
#include "directory/platform/openldap/OpenLdapClient.h"
#include "directory/platform/openldap/OpenLdapObjects.h"

namespace lumeran::platform {

namespace {

template <class Group>
Group*& Installed();

template <>
LdapClient*& Installed<LdapClient>()
{
    static openldap::OpenLdapClient real;
    static LdapClient* current = &real;
    return current;
}

template <>
ObjectAccess*& Installed<ObjectAccess>()
{
    static openldap::OpenLdapObjects real;
    static ObjectAccess* current = &real;
    return current;
}

template <>
NetworkManagement*& Installed<NetworkManagement>()
{
    static openldap::LinuxNetwork real;
    static NetworkManagement* current = &real;
    return current;
}

template <>
KernelServices*& Installed<KernelServices>()
{
    static openldap::LinuxKernel real;
    static KernelServices* current = &real;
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
