// The LDAP client operations the search session needs, with the contracts of the
// native Windows LDAP client: opaque handles, zero-terminated UTF-16 texts, LDAP
// result codes. Both systems: ldap/PagedLdapClient.
#pragma once

#include <QtGlobal>

namespace lumeran::platform {

struct LdapSession;
struct LdapResult;
struct LdapEntry;

constexpr int kLdapOptProtocolVersion = 0x11;
constexpr quint32 kLdapAuthNtlm = 0x1086; // "the identity of the user who runs the program"

// Options that can be read back: the client's extended error for the last failed
// operation of a session (a Windows or security-package code, 0 when there is none).
constexpr int kLdapOptServerExtError = 0x34;
// Where the session goes: each server as a URI with its scheme and the port it uses
// ("ldap://dc01:636"), as a zero-terminated UTF-16 text the client allocated and
// memFree releases.
constexpr int kLdapOptHostName = 0x30;

constexpr quint32 kLdapSuccess = 0x00;
constexpr quint32 kLdapNoSuchObject = 0x20;
constexpr quint32 kLdapServerDown = 0x51;
constexpr quint32 kLdapLocalError = 0x52;
constexpr quint32 kLdapTimeout = 0x55;
constexpr quint32 kLdapAuthUnknown = 0x56;
constexpr quint32 kLdapParamError = 0x59;
constexpr quint32 kLdapConnectError = 0x5B;

class LdapClient {
public:
    virtual ~LdapClient() = default;
    // A new, unconnected session, or nullptr.
    virtual LdapSession* init(const char16_t* host, quint32 port) = 0;
    virtual quint32 setOption(LdapSession* session, int option, const void* value) = 0;
    virtual quint32 getOption(LdapSession* session, int option, void* value) = 0;
    // dn and credentials are always null here: the bind acts as the current user.
    virtual quint32 bind(LdapSession* session, const char16_t* dn, const char16_t* credentials, quint32 method) = 0;
    // attributes: null-terminated list, or null for all attributes.
    virtual quint32 searchSync(LdapSession* session, const char16_t* base, quint32 scope, const char16_t* filter,
                               const char16_t* const* attributes, quint32 attributesOnly, LdapResult** result) = 0;
    virtual LdapEntry* firstEntry(LdapSession* session, LdapResult* result) = 0;
    virtual LdapEntry* nextEntry(LdapSession* session, LdapEntry* entry) = 0;
    // Allocated by the client; released with memFree. May be null.
    virtual char16_t* getDn(LdapSession* session, LdapEntry* entry) = 0;
    virtual void memFree(char16_t* text) = 0;
    virtual quint32 msgFree(LdapResult* result) = 0;
    // Closes the connection and releases the handle, bound or not.
    virtual quint32 unbind(LdapSession* session) = 0;
    // The Windows error that stands for an LDAP result code.
    virtual quint32 mapErrorToWin32(quint32 ldapCode) = 0;
};

} // namespace lumeran::platform
