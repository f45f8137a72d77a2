// Kernel services on Windows, from Windows itself: environment expansion (the logon
// variables are the logon's own), the user's locale, the system's message texts in
// the user's language; our own texts (ldap/StatusCodes) only for the codes of the
// directory object layer, which the system's table does not hold.
#pragma once

#include "directory/platform/SystemServices.h"

namespace lumeran::platform::windowsos {

class WindowsKernel final : public KernelServices {
public:
    quint32 expandEnvironmentStrings(const char16_t* source, char16_t* destination, quint32 size) override;
    int getLocaleInfo(quint32 locale, quint32 type, char16_t* data, int size) override;
    quint32 formatMessage(quint32 flags, const void* source, quint32 messageId, quint32 languageId, char16_t* buffer,
                          quint32 size, void* arguments) override;
    QString userPrincipalName() override;
};

enum class UserNameForm { SamCompatible, UserPrincipal };

// The logged-on user's name in that form ("CORP\jdoe", "jdoe@corp.example.com"), or the
// test bind's identity where a test build binds with one; empty when Windows gives none.
QString LoggedOnUserName(UserNameForm form);

} // namespace lumeran::platform::windowsos
