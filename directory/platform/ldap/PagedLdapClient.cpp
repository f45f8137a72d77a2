#include "directory/platform/ldap/PagedLdapClient.h"

#include "directory/platform/ldap/AskedAttributes.h"
#include "directory/platform/ldap/LdapWire.h"
#include "directory/platform/ldap/SearchStore.h"
#include "directory/platform/ldap/ServerText.h"
#include "directory/platform/ldap/StatusCodes.h"

#include <optional>
#include <vector>

namespace lumeran::platform::ldapcommon {

namespace {

constexpr int kDefaultPageSize = 1000;

QString FromZ(const char16_t* text)
{
    return text ? QString::fromUtf16(text) : QString();
}

WireSession* Wire(LdapSession* session)
{
    return reinterpret_cast<WireSession*>(session);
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

} // namespace

PagedLdapClient::PagedLdapClient(LdapWire& wire, AskedAttributes& asked, SearchStore& store,
                                 UnreachableServers& unreachable)
    : PagedLdapClient(wire)
{
    asked_ = &asked;
    store_ = &store;
    unreachable_ = &unreachable;
}

PagedLdapClient::PagedLdapClient(LdapWire& wire)
    : wire_(wire)
{
    bool ok = false;
    const int fromEnvironment = qEnvironmentVariableIntValue("LUMERAN_LDAP_PAGE_SIZE", &ok);
    setPageSize(ok ? fromEnvironment : kDefaultPageSize);
}

void PagedLdapClient::setPageSize(int entries)
{
    pageSize_ = entries > 0 ? entries : kDefaultPageSize;
}

LdapSession* PagedLdapClient::init(const char16_t* host, quint32 port)
{
    // A server text that names no server gets no session, so nothing is connected.
    const std::optional<QByteArray> uri = LdapUriFor(FromZ(host), port);
    return uri ? reinterpret_cast<LdapSession*>(wire_.open(*uri)) : nullptr;
}

quint32 PagedLdapClient::setOption(LdapSession* session, int option, const void* value)
{
    // The protocol version is the one option callers set; its number is the same in both clients.
    if (!session || option != kLdapOptProtocolVersion)
        return kLdapParamError;
    return wire_.setProtocolVersion(Wire(session), value);
}

quint32 PagedLdapClient::getOption(LdapSession* session, int option, void* value)
{
    if (!session || !value)
        return kLdapParamError;
    if (option == kLdapOptServerExtError) {
        *static_cast<quint32*>(value) = wire_.extendedError(Wire(session));
        return kLdapSuccess;
    }
    if (option == kLdapOptHostName) {
        const QString text = QString::fromUtf8(UrisWithPorts(wire_.uriOf(Wire(session))));
        auto copy = std::make_unique<char16_t[]>(size_t(text.size()) + 1);
        std::copy_n(text.utf16(), text.size() + 1, copy.get());
        *static_cast<char16_t**>(value) = copy.release(); // the caller gives it back to memFree
        return kLdapSuccess;
    }
    return kLdapParamError;
}

quint32 PagedLdapClient::bind(LdapSession* session, const char16_t* dn, const char16_t* credentials, quint32 method)
{
    // Only the current user's own identity is ever used: never a name or a password.
    if (!session || dn || credentials || method != kLdapAuthNtlm)
        return kLdapParamError;
    if (unreachable_ && unreachable_->failedRecently(serverOf(session)))
        return kLdapServerDown;
    return unanswered(session, wire_.bindAsCurrentUser(Wire(session)));
}

quint32 PagedLdapClient::searchSync(LdapSession* session, const char16_t* base, quint32 scope, const char16_t* filter,
                                    const char16_t* const* attributes, quint32 attributesOnly, LdapResult** result)
{
    *result = nullptr;
    if (!session)
        return kLdapParamError;
    // This client hands back entries and their DNs only. Of all the attributes it asks
    // for the ones readers of the objects ask for, and hands their values to the search
    // store for the reads that follow; asking for no more halves the server's work.
    Q_UNUSED(attributes);
    Q_UNUSED(attributesOnly);
    WireSearch request;
    request.base = FromZ(base).toUtf8();
    request.scope = int(scope);
    request.filter = FromZ(filter).toUtf8();
    request.pageSize = pageSize_;
    if (store_) {
        request.attributes = asked_->forSearch();
        store_->begin(wire_.uriOf(Wire(session)), wire_.currentIdentity(), request.attributes);
    }
    if (request.attributes.isEmpty())
        request.attributes = {kNoAttributes};

    auto paged = std::make_unique<PagedResult>();
    const EntryVisitor visit = [&](const QByteArray& dn, const WireEntry& entry) {
        if (store_)
            store_->keep(dn, entry);
        paged->entries.emplace_back(dn);
    };
    QByteArray cookie;
    quint32 rc = kLdapSuccess;
    do {
        bool answered = false;
        const size_t pageStart = paged->entries.size();
        rc = wire_.search(Wire(session), request, cookie, visit, answered);
        if (answered)
            ++paged->pages;
        else
            paged->entries.resize(pageStart); // entries of a page that never ended
        if (store_)
            store_->pageEnded(answered);
    } while (rc == kLdapSuccess && !cookie.isEmpty());

    rc = unanswered(session, rc);
    lastSearchPages_ = paged->pages;
    if (paged->pages > 0) {
        paged->entries.emplace_back();
        *result = reinterpret_cast<LdapResult*>(paged.release());
    }
    return rc;
}

LdapEntry* PagedLdapClient::firstEntry(LdapSession*, LdapResult* result)
{
    auto* paged = reinterpret_cast<PagedResult*>(result);
    if (!paged || !paged->entries.front())
        return nullptr;
    return reinterpret_cast<LdapEntry*>(paged->entries.data());
}

LdapEntry* PagedLdapClient::nextEntry(LdapSession*, LdapEntry* entry)
{
    std::optional<QByteArray>* next = Slot(entry) + 1;
    return *next ? reinterpret_cast<LdapEntry*>(next) : nullptr;
}

char16_t* PagedLdapClient::getDn(LdapSession*, LdapEntry* entry)
{
    const QByteArray& dn = **Slot(entry);
    if (dn.isNull())
        return nullptr;
    const QString text = QString::fromUtf8(dn);
    auto copy = std::make_unique<char16_t[]>(size_t(text.size()) + 1);
    std::copy_n(text.utf16(), text.size() + 1, copy.get());
    return copy.release(); // handed to the caller, who gives it back to memFree
}

void PagedLdapClient::memFree(char16_t* text)
{
    std::unique_ptr<char16_t[]> released(text);
}

quint32 PagedLdapClient::msgFree(LdapResult* result)
{
    const std::unique_ptr<PagedResult> released(reinterpret_cast<PagedResult*>(result));
    return kLdapSuccess;
}

quint32 PagedLdapClient::mapErrorToWin32(quint32 ldapCode)
{
    return Win32ErrorForLdapCode(ldapCode);
}

UnreachableServers::Key PagedLdapClient::serverOf(LdapSession* session) const
{
    return {wire_.uriOf(Wire(session)), wire_.currentIdentity()};
}

quint32 PagedLdapClient::unanswered(LdapSession* session, quint32 rc)
{
    if (!ServerDidNotAnswer(rc))
        return rc;
    if (unreachable_)
        unreachable_->noteFailure(serverOf(session));
    return kLdapServerDown;
}

quint32 PagedLdapClient::unbind(LdapSession* session)
{
    if (!session)
        return kLdapParamError;
    const WireSessionHandle closing(Wire(session), WireSessionCloser{&wire_});
    return kLdapSuccess;
}

} // namespace lumeran::platform::ldapcommon
