// Which implementation of each platform group the process uses. The real ones by
// default; a test can put a recording fake in place for one scope.
#pragma once

#include "directory/platform/LdapClient.h"
#include "directory/platform/ObjectLayer.h"
#include "directory/platform/SystemServices.h"

namespace lumeran::platform {

LdapClient& ldapClient();
ObjectAccess& objectAccess();
NetworkManagement& networkManagement();
KernelServices& kernelServices();

// Installs an implementation until the end of the scope, then restores the previous one.
template <class Group>
class ScopedPlatform {
public:
    explicit ScopedPlatform(Group& replacement);
    ~ScopedPlatform();
    ScopedPlatform(const ScopedPlatform&) = delete;
    ScopedPlatform& operator=(const ScopedPlatform&) = delete;

private:
    Group* previous_;
};

} // namespace lumeran::platform
