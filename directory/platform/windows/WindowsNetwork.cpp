/*
 * Locates a domain controller and lists a server's domain trusts through the Windows network APIs,
 * returning 0 on success and the API's error code otherwise. netGetDcName asks DsGetDcName for a
 * directory-service controller by DNS name and falls back on NetGetDCName. dsEnumerateDomainTrusts
 * falls back on the logon's environment for the primary domain. Each buffer an API returns is
 * owned by a unique_ptr that frees it with NetApiBufferFree.
 */
#include "directory/platform/windows/WindowsNetwork.h"

#include <windows.h>
#include <dsgetdc.h>
#include <lm.h>

#include <memory>

namespace lumeran::platform::windowsos {

namespace {

// Lets unique_ptr free each returned buffer on every return path, failures included.
struct NetApiBufferFreer {
    void operator()(void* buffer) const { NetApiBufferFree(buffer); }
};
template <class T>
using NetApiBuffer = std::unique_ptr<T, NetApiBufferFreer>;

LPCWSTR W(const char16_t* text)
{
    return reinterpret_cast<LPCWSTR>(text);
}

// A null pointer gives no value rather than an empty string, so a trust without a NetBIOS or DNS
// name stays recognisable.
std::optional<QString> Text(const wchar_t* text)
{
    return text ? std::optional(QString::fromWCharArray(text)) : std::nullopt;
}

} // namespace

quint32 WindowsNetwork::netGetDcName(const char16_t* server, const char16_t* domain, QString& dcName)
{
    dcName.clear();
    PDOMAIN_CONTROLLER_INFOW rawInfo = nullptr;
    const DWORD located = DsGetDcNameW(W(server), W(domain), nullptr, nullptr,
                                       DS_DIRECTORY_SERVICE_REQUIRED | DS_RETURN_DNS_NAME, &rawInfo);
    const NetApiBuffer<DOMAIN_CONTROLLER_INFOW> info(rawInfo);
    if (located == ERROR_SUCCESS && info && info->DomainControllerName) {
        dcName = QString::fromWCharArray(info->DomainControllerName);
        return 0;
    }
    LPBYTE rawName = nullptr;
    const NET_API_STATUS status = NetGetDCName(W(server), W(domain), &rawName);
    const NetApiBuffer<BYTE> name(rawName);
    // When both calls fail, the first call's error wins, unless DsGetDcName succeeded without a
    // name; in that case NetGetDCName's status is returned.
    if (status != NERR_Success || !name)
        return located != ERROR_SUCCESS ? located : status;
    dcName = QString::fromWCharArray(reinterpret_cast<const wchar_t*>(name.get()));
    return 0;
}

quint32 WindowsNetwork::dsEnumerateDomainTrusts(const char16_t* server, quint32 flags,
                                                std::vector<DomainTrust>& domains)
{
    domains.clear();
    if (!server)
        return ERROR_INVALID_PARAMETER;
    PDS_DOMAIN_TRUSTSW rawTrusts = nullptr;
    ULONG count = 0;
    // An empty server text goes as it is, a zero-length text: the local computer's domain.
    const DWORD status = DsEnumerateDomainTrustsW(const_cast<LPWSTR>(W(server)), flags, &rawTrusts, &count);
    const NetApiBuffer<DS_DOMAIN_TRUSTSW> trusts(rawTrusts);
    if (status == ERROR_NO_LOGON_SERVERS && (flags & DS_DOMAIN_PRIMARY)) {
        // No domain controller answers the locator (Wine has none): the logon's own
        // variables name the user's domain, as the logon found it.
        const QString dns = qEnvironmentVariable("USERDNSDOMAIN");
        if (dns.isEmpty())
            return status;
        const QString netbios = qEnvironmentVariable("USERDOMAIN");
        // Without USERDOMAIN the NetBIOS name is left unset; the DNS name is always present here.
        domains.push_back({netbios.isEmpty() ? std::nullopt : std::optional(netbios), dns});
        return 0;
    }
    if (status != ERROR_SUCCESS)
        return status;
    for (ULONG i = 0; i < count; ++i)
        domains.push_back({Text(trusts.get()[i].NetbiosDomainName), Text(trusts.get()[i].DnsDomainName)});
    return 0;
}

} // namespace lumeran::platform::windowsos
