#include "directory/platform/windows/WindowsKernel.h"

#include "directory/platform/ldap/StatusCodes.h"
#include "directory/platform/windows/TestCredentials.h"

#include <windows.h>
#define SECURITY_WIN32
#include <security.h>


namespace lumeran::platform::windowsos {

namespace {

LPWSTR W(char16_t* text)
{
    return reinterpret_cast<LPWSTR>(text);
}

LPCWSTR W(const char16_t* text)
{
    return reinterpret_cast<LPCWSTR>(text);
}

// The system's text for a message in one language; 0 when it has none.
DWORD SystemMessage(DWORD flags, const void* source, DWORD messageId, DWORD languageId, char16_t* buffer, DWORD size,
                    void* arguments)
{
    return FormatMessageW(flags, source, messageId, languageId, W(buffer), size, static_cast<va_list*>(arguments));
}

} // namespace

quint32 WindowsKernel::expandEnvironmentStrings(const char16_t* source, char16_t* destination, quint32 size)
{
    return ExpandEnvironmentStringsW(W(source), W(destination), size);
}

int WindowsKernel::getLocaleInfo(quint32 locale, quint32 type, char16_t* data, int size)
{
    return GetLocaleInfoW(locale, type, W(data), size);
}

quint32 WindowsKernel::formatMessage(quint32 flags, const void* source, quint32 messageId, quint32 languageId,
                                     char16_t* buffer, quint32 size, void* arguments)
{
    if (!buffer || size == 0)
        return 0;
    // A time-out or a lost connection here is a change sent and never answered: the
    // system's text would hide that the server may have made it all the same, so ours
    // comes first.
    const platform::HRESULT asStatus
        = messageId <= 0xFFFFu ? HresultFromWin32(messageId) : platform::HRESULT(messageId);
    if ((flags & kFormatMessageFromSystem) && IsUncertainOutcome(asStatus)) {
        if (const quint32 written = ldapcommon::WriteMessageText(messageId, buffer, size))
            return written;
    }
    // No language asked: the user's own display language first, then the system's order.
    if (languageId == 0) {
        if (const DWORD written = SystemMessage(flags, source, messageId, GetUserDefaultUILanguage(), buffer, size,
                                                arguments))
            return written;
    }
    if (const DWORD written = SystemMessage(flags, source, messageId, languageId, buffer, size, arguments))
        return written;
    // The directory object layer's codes come from its own module, not the system's table.
    return (flags & kFormatMessageFromSystem) ? ldapcommon::WriteMessageText(messageId, buffer, size) : 0;
}

QString WindowsKernel::userPrincipalName()
{
    return LoggedOnUserName(UserNameForm::UserPrincipal);
}

QString LoggedOnUserName(UserNameForm form)
{
    if (const std::optional<QString> test = TestBindIdentity())
        return *test;
    wchar_t name[512];
    ULONG size = ULONG(std::size(name));
    if (!GetUserNameExW(form == UserNameForm::UserPrincipal ? NameUserPrincipal : NameSamCompatible, name, &size))
        return {};
    return QString::fromWCharArray(name, int(size));
}

} // namespace lumeran::platform::windowsos
