#include "directory/platform/linux/OpenLdapClient.h"

#include "directory/platform/linux/AskedAttributes.h"
#include "directory/platform/linux/KerberosIdentity.h"
#include "directory/platform/linux/KerberosReason.h"
#include "directory/platform/linux/LdapConnection.h"
#include "directory/platform/linux/PipeSignal.h"
#include "directory/platform/linux/SearchStore.h"
#include "directory/platform/linux/ServerText.h"
#include "directory/platform/linux/StatusCodes.h"

#include <optional>
#include <vector>

namespace lumeran::platform::linuxos {

namespace {

constexpr int kDefaultPageSize = 1000;

QString FromZ(const char16_t* text)
{
    return text ? QString::fromUtf16(text) : QString();
}

LDAP* Ld(LdapSession* session)
{
    return reinterpret_cast<LDAP*>(session);
}

// The DN of every entry of all pages in order (UTF-8; null where the client gave
// none), followed by an empty slot, so that an entry handle (a slot of that list)
// knows its successor. The pages themselves are released as they come.
struct PagedResult {
    std::vector<std::optional<QByteArray>> entries;
    int pages = 0;
};

std::optional<QByteArray>* Slot(LdapEntry* entry)
{
    return reinterpret_cast<std::optional<QByteArray>*>(entry);
}

// The session's server as the object layer names it (LdapUriFor's form, which libldap keeps).
QByteArray SessionUri(LDAP* ld)
{
    char* uri = nullptr;
    if (ldap_get_option(ld, LDAP_OPT_URI, &uri) != LDAP_OPT_SUCCESS || !uri)
        return {};
    const LdapText owned(uri);
    return QByteArray(uri);
}

// The server's mark of where the next page starts; empty before the first page and
// after the last.
struct PageCookie {
    BerBytes bytes;
    ber_len_t length = 0;
};

// One page request; the cookie is replaced by the server's.
// Each entry's DN goes into the result, its values to the store when there is one.
int SearchPage(LDAP* ld, const QByteArray& base, int scope, const QByteArray& filter, char** attributes,
               int attributesOnly, int pageSize, PageCookie& cookie, PagedResult& result, SearchStore* store)
{
    berval sent{cookie.length, cookie.bytes.get()};
    LDAPControl* rawPageControl = nullptr;
    if (int rc = ldap_create_page_control(ld, ber_int_t(pageSize), &sent, 0, &rawPageControl); rc != LDAP_SUCCESS)
        return rc;
    const LdapControlHandle pageControl(rawPageControl);
    LDAPControl* serverControls[] = {pageControl.get(), nullptr};

    LDAPMessage* rawMessage = nullptr;
    const int rc = [&] {
        const PipeSignalHeld held;
        return ldap_search_ext_s(ld, base.constData(), scope, filter.constData(), attributes, attributesOnly,
                                 serverControls, nullptr, nullptr, LDAP_NO_LIMIT, &rawMessage);
    }();
    LdapMessageHandle message(rawMessage);
    cookie = {};
    if (!message)
        return rc;

    for (LDAPMessage* e = ldap_first_entry(ld, message.get()); e; e = ldap_next_entry(ld, e)) {
        const LdapText dn(ldap_get_dn(ld, e));
        const QByteArray dnText = dn ? QByteArray(dn.get()) : QByteArray();
        if (store)
            store->keep(ld, e, dnText);
        result.entries.emplace_back(dnText);
    }

    int resultCode = rc;
    LDAPControl** rawControls = nullptr;
    if (ldap_parse_result(ld, message.get(), &resultCode, nullptr, nullptr, nullptr, &rawControls, 0) == LDAP_SUCCESS) {
        const LdapControls controls(rawControls);
        if (LDAPControl* response = ldap_control_find(LDAP_CONTROL_PAGEDRESULTS, rawControls, nullptr)) {
            ber_int_t estimate = 0;
            berval next{0, nullptr};
            if (ldap_parse_pageresponse_control(ld, response, &estimate, &next) == LDAP_SUCCESS)
                cookie = {BerBytes(next.bv_val), next.bv_len};
        }
    }
    ++result.pages;
    return resultCode;
}

} // namespace

OpenLdapClient::OpenLdapClient(KerberosIdentity& identity, AskedAttributes& asked, SearchStore& store,
                               UnreachableServers& unreachable)
    : OpenLdapClient()
{
    identity_ = &identity;
    asked_ = &asked;
    store_ = &store;
    unreachable_ = &unreachable;
}

OpenLdapClient::OpenLdapClient()
{
    bool ok = false;
    const int fromEnvironment = qEnvironmentVariableIntValue("LUMERAN_LDAP_PAGE_SIZE", &ok);
    setPageSize(ok ? fromEnvironment : kDefaultPageSize);
}

void OpenLdapClient::setPageSize(int entries)
{
    pageSize_ = entries > 0 ? entries : kDefaultPageSize;
}

LdapSession* OpenLdapClient::init(const char16_t* host, quint32 port)
{
    // A server text that names no server gets no session, so nothing is connected.
    const std::optional<QByteArray> uri = LdapUriFor(FromZ(host), port);
    return uri ? reinterpret_cast<LdapSession*>(OpenLdapSession(*uri).release()) : nullptr;
}

quint32 OpenLdapClient::setOption(LdapSession* session, int option, const void* value)
{
    // The protocol version is the one option callers set; its number is the same in both clients.
    if (!session || option != kLdapOptProtocolVersion)
        return kLdapParamError;
    return ldap_set_option(Ld(session), LDAP_OPT_PROTOCOL_VERSION, value) == LDAP_OPT_SUCCESS ? kLdapSuccess
                                                                                                 : kLdapParamError;
}

quint32 OpenLdapClient::getOption(LdapSession* session, int option, void* value)
{
    if (!session || !value || option != kLdapOptServerExtError)
        return kLdapParamError;
    // The one extended error this client knows: why the user's own identity did not
    // bind (Kerberos), when the last failure happened in the client.
    int lastCode = LDAP_SUCCESS;
    ldap_get_option(Ld(session), LDAP_OPT_RESULT_CODE, &lastCode);
    quint32 extended = 0;
    if (lastCode == LDAP_LOCAL_ERROR || lastCode == LDAP_AUTH_UNKNOWN) {
        char* rawMessage = nullptr;
        ldap_get_option(Ld(session), LDAP_OPT_DIAGNOSTIC_MESSAGE, &rawMessage);
        const LdapText message(rawMessage);
        extended = quint32(KerberosFailureReason(FromUtf8(message.get())));
    }
    *static_cast<quint32*>(value) = extended;
    return kLdapSuccess;
}

quint32 OpenLdapClient::bind(LdapSession* session, const char16_t* dn, const char16_t* credentials, quint32 method)
{
    // Only the current user's own identity is ever used: never a name or a password.
    if (!session || dn || credentials || method != kLdapAuthNtlm)
        return kLdapParamError;
    if (unreachable_ && unreachable_->failedRecently(serverOf(session)))
        return ToWindowsLdapCode(LDAP_SERVER_DOWN);
    return ToWindowsLdapCode(unanswered(session, BindAsCurrentUser(Ld(session))));
}

quint32 OpenLdapClient::searchSync(LdapSession* session, const char16_t* base, quint32 scope, const char16_t* filter,
                                   const char16_t* const* attributes, quint32 attributesOnly, LdapResult** result)
{
    *result = nullptr;
    if (!session)
        return kLdapParamError;
    // This client hands back entries and their DNs only. Of all the attributes it asks
    // for the ones readers of the objects ask for, and hands their values to the search
    // store for the reads that follow; asking for no more halves the server's work.
    Q_UNUSED(attributes);
    QByteArrayList wanted;
    if (store_) {
        wanted = asked_->forSearch();
        store_->begin(SessionUri(Ld(session)), identity_->currentPrincipal(), wanted);
    }
    if (wanted.isEmpty())
        wanted = {QByteArrayLiteral(LDAP_NO_ATTRS)};
    std::vector<char*> attributeList = AttributeList(wanted);

    auto paged = std::make_unique<PagedResult>();
    PageCookie cookie;
    int rc = LDAP_SUCCESS;
    do {
        rc = SearchPage(Ld(session), FromZ(base).toUtf8(), int(scope), FromZ(filter).toUtf8(), attributeList.data(),
                        int(attributesOnly), pageSize_, cookie, *paged, store_);
    } while (rc == LDAP_SUCCESS && cookie.length > 0);

    rc = unanswered(session, rc);
    lastSearchPages_ = paged->pages;
    if (paged->pages > 0) {
        paged->entries.emplace_back();
        *result = reinterpret_cast<LdapResult*>(paged.release());
    }
    return ToWindowsLdapCode(rc);
}

LdapEntry* OpenLdapClient::firstEntry(LdapSession*, LdapResult* result)
{
    auto* paged = reinterpret_cast<PagedResult*>(result);
    if (!paged || !paged->entries.front())
        return nullptr;
    return reinterpret_cast<LdapEntry*>(paged->entries.data());
}

LdapEntry* OpenLdapClient::nextEntry(LdapSession*, LdapEntry* entry)
{
    std::optional<QByteArray>* next = Slot(entry) + 1;
    return *next ? reinterpret_cast<LdapEntry*>(next) : nullptr;
}

char16_t* OpenLdapClient::getDn(LdapSession*, LdapEntry* entry)
{
    const QByteArray& dn = **Slot(entry);
    if (dn.isNull())
        return nullptr;
    const QString text = QString::fromUtf8(dn);
    auto copy = std::make_unique<char16_t[]>(size_t(text.size()) + 1);
    std::copy_n(text.utf16(), text.size() + 1, copy.get());
    return copy.release(); // handed to the caller, who gives it back to memFree
}

void OpenLdapClient::memFree(char16_t* text)
{
    std::unique_ptr<char16_t[]> released(text);
}

quint32 OpenLdapClient::msgFree(LdapResult* result)
{
    const std::unique_ptr<PagedResult> released(reinterpret_cast<PagedResult*>(result));
    return kLdapSuccess;
}

quint32 OpenLdapClient::mapErrorToWin32(quint32 ldapCode)
{
    return Win32ErrorForLdapCode(ldapCode);
}

UnreachableServers::Key OpenLdapClient::serverOf(LdapSession* session) const
{
    return {SessionUri(Ld(session)), identity_ ? identity_->currentPrincipal() : QString()};
}

int OpenLdapClient::unanswered(LdapSession* session, int rc)
{
    if (!ServerDidNotAnswer(rc))
        return rc;
    if (unreachable_)
        unreachable_->noteFailure(serverOf(session));
    return LDAP_SERVER_DOWN;
}

quint32 OpenLdapClient::unbind(LdapSession* session)
{
    if (!session)
        return kLdapParamError;
    LdapHandle closing(Ld(session));
    return kLdapSuccess;
}

} // namespace lumeran::platform::linuxos
