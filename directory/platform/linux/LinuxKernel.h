// Kernel services on Linux: environment expansion of %NAME% references (with the
// logon variables a domain logon sets, when the process lacks them), the user's
// language from the POSIX locale as a Windows-style abbreviation, and our message table.
#pragma once

#include "directory/platform/SystemServices.h"

namespace lumeran::platform::linuxos {

class KerberosIdentity;

class LinuxKernel final : public KernelServices {
public:
    // The network answers the logon variables the process lacks; the identity is the
    // user's principal.
    LinuxKernel(NetworkManagement& network, KerberosIdentity& identity);
    quint32 expandEnvironmentStrings(const char16_t* source, char16_t* destination, quint32 size) override;
    int getLocaleInfo(quint32 locale, quint32 type, char16_t* data, int size) override;
    quint32 formatMessage(quint32 flags, const void* source, quint32 messageId, quint32 languageId, char16_t* buffer,
                          quint32 size, void* arguments) override;
    QString userPrincipalName() override;

private:
    NetworkManagement& network_;
    KerberosIdentity& identity_;
};

// "fr_FR.UTF-8" -> "FRA", "en_US" -> "ENU", "de_DE@euro" -> "DEU"; empty for "C" or "POSIX".
QString AbbreviatedLanguageName(const QString& posixLocale);

// The locale that names the user's language: LC_ALL, else LC_MESSAGES, else LANG.
QString UserLocaleName();

} // namespace lumeran::platform::linuxos
