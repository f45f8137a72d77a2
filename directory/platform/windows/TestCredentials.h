// The test build's stand-in for the logged-on user: Wine cannot bind as the user who
// runs the program, so a build made with LUMERAN_TEST_CREDENTIAL_BIND binds with the
// test domain's explicit credentials from LUMERAN_TEST_BIND_USER, _DOMAIN and
// _PASSWORD. The program that ships is built without it: there these functions say
// there is no such identity, and the names of those variables are not in it.
#pragma once

#include "directory/platform/windows/WindowsHandles.h"

#include <QString>

#include <optional>

namespace lumeran::platform::windowsos {

// "DOMAIN\user" of the test identity; nothing in the shipped program, or when unset.
std::optional<QString> TestBindIdentity();

// The Negotiate bind with the test identity. Only called when there is one.
ULONG BindWithTestIdentity(LDAP* ld);

// Whether a bound session whose client cannot say if it seals (Wine answers "not
// supported" for the options) may be used: only by the test bind, where the test
// domain controller itself refuses any request that is not sealed.
bool TestBindTrustsTheServerToSeal();

} // namespace lumeran::platform::windowsos
