#include "directory/platform/linux/OpenLdapClient.h"

#include "directory/platform/linux/LdapConnection.h"

#include <vector>

namespace lumeran::platform::linuxos {

namespace {

int g_pageSize = [] {
    bool ok = false;
    const int fromEnvironment = qEnvironmentVariableIntValue("LUMERAN_LDAP_PAGE_SIZE", &ok);
    return ok && fromEnvironment > 0 ? fromEnvironment : 1000;
}();

int g_lastSearchPages = 0;

QString FromZ(const char16_t* text)
{
    return text ? QString::fromUtf16(text) : QString();
}

LDAP* Ld(LdapSession* session)
{
    return reinterpret_cast<LDAP*>(session);
}

// Every page's messages, and the entries of all pages in order followed by a null,
// so that an entry handle (a slot of that list) knows its successor.
struct PagedResult {
    std::vector<LdapMessageHandle> pages;
    std::vector<LDAPMessage*> entries;
};

LDAPMessage** Slot(LdapEntry* entry)
{
    return reinterpret_cast<LDAPMessage**>(entry);
}

struct ControlFreer {
    void operator()(LDAPControl* control) const { ldap_control_free(control); }
};
struct ControlsFreer {
    void operator()(LDAPControl** controls) const { ldap_controls_free(controls); }
};

// One page request; the cookie is replaced by the server's (empty after the last page).
int SearchPage(LDAP* ld, const QByteArray& base, int scope, const QByteArray& filter, char** attributes,
               int attributesOnly, berval& cookie, PagedResult& result)
{
    LDAPControl* rawPageControl = nullptr;
    if (int rc = ldap_create_page_control(ld, ber_int_t(LdapPageSize()), &cookie, 0, &rawPageControl);
        rc != LDAP_SUCCESS)
        return rc;
    const std::unique_ptr<LDAPControl, ControlFreer> pageControl(rawPageControl);
    LDAPControl* serverControls[] = {pageControl.get(), nullptr};

    LDAPMessage* rawMessage = nullptr;
    const int rc = ldap_search_ext_s(ld, base.constData(), scope, filter.constData(), attributes, attributesOnly,
                                     serverControls, nullptr, nullptr, LDAP_NO_LIMIT, &rawMessage);
    LdapMessageHandle message(rawMessage);
    ber_memfree(cookie.bv_val);
    cookie = {0, nullptr};
    if (!message)
        return rc;

    for (LDAPMessage* e = ldap_first_entry(ld, message.get()); e; e = ldap_next_entry(ld, e))
        result.entries.push_back(e);

    int resultCode = rc;
    LDAPControl** rawControls = nullptr;
    if (ldap_parse_result(ld, message.get(), &resultCode, nullptr, nullptr, nullptr, &rawControls, 0) == LDAP_SUCCESS) {
        const std::unique_ptr<LDAPControl*, ControlsFreer> controls(rawControls);
        if (LDAPControl* response = ldap_control_find(LDAP_CONTROL_PAGEDRESULTS, rawControls, nullptr)) {
            ber_int_t estimate = 0;
            berval next{0, nullptr};
            if (ldap_parse_pageresponse_control(ld, response, &estimate, &next) == LDAP_SUCCESS)
                cookie = next;
        }
    }
    result.pages.push_back(std::move(message));
    return resultCode;
}

} // namespace

int LdapPageSize()
{
    return g_pageSize;
}

void SetLdapPageSize(int entries)
{
    g_pageSize = entries > 0 ? entries : 1000;
}

int LastSearchPageCount()
{
    return g_lastSearchPages;
}

LdapSession* OpenLdapClient::init(const char16_t* host, quint32 port)
{
    return reinterpret_cast<LdapSession*>(OpenLdapSession(LdapUriFor(FromZ(host), port)).release());
}

quint32 OpenLdapClient::setOption(LdapSession* session, int option, const void* value)
{
    // The protocol version is the one option callers set; its number is the same in both clients.
    if (!session || option != kLdapOptProtocolVersion)
        return kLdapParamError;
    return ldap_set_option(Ld(session), LDAP_OPT_PROTOCOL_VERSION, value) == LDAP_OPT_SUCCESS ? kLdapSuccess
                                                                                                 : kLdapParamError;
}

quint32 OpenLdapClient::bind(LdapSession* session, const char16_t* dn, const char16_t* credentials, quint32 method)
{
    // Only the current user's own identity is ever used: never a name or a password.
    if (!session || dn || credentials || method != kLdapAuthNtlm)
        return kLdapParamError;
    return ToWindowsLdapCode(BindAsCurrentUser(Ld(session)));
}

quint32 OpenLdapClient::searchSync(LdapSession* session, const char16_t* base, quint32 scope, const char16_t* filter,
                                   const char16_t* const* attributes, quint32 attributesOnly, LdapResult** result)
{
    *result = nullptr;
    if (!session)
        return kLdapParamError;
    // This client hands back entries and their DNs, never attribute values, so it asks
    // the server for none: on a large result that halves the server's work.
    Q_UNUSED(attributes);
    char noAttributes[] = LDAP_NO_ATTRS;
    char* attributeList[] = {noAttributes, nullptr};

    auto paged = std::make_unique<PagedResult>();
    berval cookie{0, nullptr};
    int rc = LDAP_SUCCESS;
    do {
        rc = SearchPage(Ld(session), FromZ(base).toUtf8(), int(scope), FromZ(filter).toUtf8(),
                        attributeList, int(attributesOnly), cookie, *paged);
    } while (rc == LDAP_SUCCESS && cookie.bv_len > 0);
    ber_memfree(cookie.bv_val);

    g_lastSearchPages = int(paged->pages.size());
    if (!paged->pages.empty()) {
        paged->entries.push_back(nullptr);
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
    LDAPMessage** next = Slot(entry) + 1;
    return *next ? reinterpret_cast<LdapEntry*>(next) : nullptr;
}

char16_t* OpenLdapClient::getDn(LdapSession* session, LdapEntry* entry)
{
    const LdapText dn(ldap_get_dn(Ld(session), *Slot(entry)));
    if (!dn)
        return nullptr;
    const QString text = QString::fromUtf8(dn.get());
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

quint32 OpenLdapClient::unbind(LdapSession* session)
{
    if (!session)
        return kLdapParamError;
    LdapHandle closing(Ld(session));
    return kLdapSuccess;
}

} // namespace lumeran::platform::linuxos
