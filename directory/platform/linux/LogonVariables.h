// The Windows logon variables a domain logon sets, answered on a Linux host that
// has joined the domain without them: LOGONSERVER and USERDOMAIN.
#pragma once

#include <QString>

#include <optional>

namespace lumeran::platform::linuxos {

// For a variable the process does not have: LOGONSERVER is "\\" + the controller of
// the user's domain (DNS SRV), USERDOMAIN the domain's NetBIOS name (asked of that
// controller). Nothing for any other name, or when the domain cannot be found.
std::optional<QString> LogonVariable(const QString& name);

} // namespace lumeran::platform::linuxos
