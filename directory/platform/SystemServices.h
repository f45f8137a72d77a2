// Network management (domain controller, primary domain) and kernel services
// (environment, locale, message texts), with the contracts of their Windows
// counterparts. Platform-allocated buffers come back as owned values.
// Linux: linux/LinuxNetwork, linux/LinuxKernel; Windows: windows/WindowsNetwork, windows/WindowsKernel.
#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace lumeran::platform {

constexpr quint32 kDsDomainPrimary = 0x8;
constexpr quint32 kFormatMessageFromSystem = 0x1000;
constexpr quint32 kLocaleUserDefault = 0x400;
constexpr quint32 kLocaleSAbbrevLangName = 0x3;

struct DomainTrust {
    std::optional<QString> netbiosDomainName; // nullopt: the platform gave a null name
    std::optional<QString> dnsDomainName;
};

class NetworkManagement {
public:
    virtual ~NetworkManagement() = default;
    // server and domain may be null. On success dcName holds "\\name".
    virtual quint32 netGetDcName(const char16_t* server, const char16_t* domain, QString& dcName) = 0;
    virtual quint32 dsEnumerateDomainTrusts(const char16_t* server, quint32 flags, std::vector<DomainTrust>& domains) = 0;
};

class KernelServices {
public:
    virtual ~KernelServices() = default;
    // Characters needed including the terminating zero, 0 on failure. With a buffer
    // of size characters, writes as much as fits.
    virtual quint32 expandEnvironmentStrings(const char16_t* source, char16_t* destination, quint32 size) = 0;
    virtual int getLocaleInfo(quint32 locale, quint32 type, char16_t* data, int size) = 0;
    // Writes the zero-terminated text for messageId; leaves the buffer alone when there is none.
    virtual quint32 formatMessage(quint32 flags, const void* source, quint32 messageId, quint32 languageId,
                                  char16_t* buffer, quint32 size, void* arguments) = 0;
    // The logged-on user's principal name ("user@REALM"), empty when there is none.
    virtual QString userPrincipalName() = 0;
};

} // namespace lumeran::platform
