// The Windows platform as one object: the real implementation of each platform group
// and the LDAP state both systems share (ldap/LdapPlatform.h) over wldap32. The process
// has one, made at its first platform call and dropped at exit, which unbinds the kept
// connections.
#pragma once

#include "directory/platform/ldap/LdapPlatform.h"
#include "directory/platform/windows/WindowsKernel.h"
#include "directory/platform/windows/WindowsNetwork.h"
#include "directory/platform/windows/WldapWire.h"

namespace lumeran::platform::windowsos {

struct WindowsPlatform {
    WldapWire wire;
    ldapcommon::LdapPlatform ldap{wire};
    WindowsNetwork network;
    WindowsKernel kernel;
};

} // namespace lumeran::platform::windowsos
