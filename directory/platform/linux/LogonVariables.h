// The Windows logon variables a domain logon sets, answered on a Linux host that
// has joined the domain without them: LOGONSERVER and USERDOMAIN.
#pragma once

#include "directory/platform/SystemServices.h"

#include <QString>

#include <optional>

namespace lumeran::platform::linuxos {

// For a variable the process does not have: LOGONSERVER is "\\" + the controller of
// the user's domain (DNS SRV), USERDOMAIN the domain's NetBIOS name (asked of that
// controller), both as the network answers them. Nothing for any other name, or
// when the domain cannot be found.
std::optional<QString> LogonVariable(const QString& name, NetworkManagement& network);

} // namespace lumeran::platform::linuxos
