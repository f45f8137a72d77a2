// Why a bind as the current user failed on the Kerberos side, in the security
// package's codes: read from the ticket cache itself, and from the client's message.
#pragma once

#include "directory/platform/ObjectLayer.h"

#include <QString>

namespace lumeran::platform::linuxos {

// kSecENoCredentials when the default cache holds no ticket, kSecEContextExpired when
// its ticket-granting ticket has expired, kSecETargetUnknown when the client's message
// says the server's principal is unknown; 0 when none of these explains the failure.
HRESULT KerberosFailureReason(const QString& clientMessage);

} // namespace lumeran::platform::linuxos
