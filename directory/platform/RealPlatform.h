// The real implementation of each platform group, for the table of groups
// (PlatformTable.cpp): each system's platform folder defines RealPlatformGroups.
#pragma once

#include "directory/platform/LdapClient.h"
#include "directory/platform/ObjectLayer.h"
#include "directory/platform/SystemServices.h"

namespace lumeran::platform {

struct RealGroups {
    LdapClient& ldapClient;
    ObjectAccess& objects;
    NetworkManagement& network;
    KernelServices& kernel;
};

// The process's own, made at the first call and dropped at exit.
RealGroups& RealPlatformGroups();

} // namespace lumeran::platform
