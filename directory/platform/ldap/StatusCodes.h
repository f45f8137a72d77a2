// The one table of directory status codes: each LDAP result code (in the Windows
// client's numbering), the Windows error it stands for, the HRESULT the object
// layer reports, and the message text the message table gives for it.
#pragma once

#include "directory/platform/ObjectLayer.h"

#include <QString>

namespace lumeran::platform::ldapcommon {

// Windows errors the layer reports outside the LDAP table.
constexpr quint32 kErrorNoSuchDomain = 1355;
constexpr quint32 kRpcServerUnavailable = 1722;
constexpr quint32 kNerrDcNotFound = 2453;

// Object-layer codes that have no Windows error behind them.
constexpr HRESULT kEAdsCantConvertDatatype = HRESULT(0x8000500Cu);

// HRESULT_FROM_WIN32 of the Windows error for an LDAP code; 0 for success.
HRESULT HresultForLdapCode(quint32 windowsLdapCode);

// The Windows error behind an LDAP code (LdapMapErrorToWin32); 0 for success.
quint32 Win32ErrorForLdapCode(quint32 windowsLdapCode);

// The message for a Windows error, an HRESULT of facility Win32 or one of the
// object-layer codes above, in the interface language, ending with CR LF; empty when
// there is none.
QString MessageTextFor(quint32 code);

// MessageTextFor(code) as FormatMessage writes it: zero-terminated into a buffer of
// size characters, cut to fit; the characters written, 0 when there is no text.
quint32 WriteMessageText(quint32 code, char16_t* buffer, quint32 size);

} // namespace lumeran::platform::ldapcommon
