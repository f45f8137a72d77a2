// The LDAP client operations over either LDAP library (LdapWire). Searches page
// through the whole result (simple paged results), so a server's per-request size cap
// never cuts a result short; the caller still sees one result with every entry.
// Entries carry their DN only; with a search store, the values of the attributes
// readers ask for go to it.
#pragma once

#include "directory/platform/LdapClient.h"
#include "directory/platform/ldap/UnreachableServers.h"

namespace lumeran::platform::ldapcommon {

class AskedAttributes;
class LdapWire;
class SearchStore;

// The paging settings live as long as the client: the process's one client is owned
// by the platform (LdapPlatform.h) and dropped at exit; a test may make its own.
class PagedLdapClient final : public LdapClient {
public:
    // Entries asked for per page: 1000 unless LUMERAN_LDAP_PAGE_SIZE says otherwise.
    // Without a store, a search fetches no attribute value. A bind or a search page that
    // the server does not answer in time (see LdapWire::open) gives "server down", like
    // a server that cannot be reached.
    explicit PagedLdapClient(LdapWire& wire);
    // A search fetches the attributes readers ask for into the store, as the current
    // identity. A server that did not answer or could not be reached is noted among the
    // unreachable ones, and the binds to it that follow fail at once for a while.
    PagedLdapClient(LdapWire& wire, AskedAttributes& asked, SearchStore& store, UnreachableServers& unreachable);

    LdapSession* init(const char16_t* host, quint32 port) override;
    quint32 setOption(LdapSession* session, int option, const void* value) override;
    quint32 getOption(LdapSession* session, int option, void* value) override;
    quint32 bind(LdapSession* session, const char16_t* dn, const char16_t* credentials, quint32 method) override;
    quint32 searchSync(LdapSession* session, const char16_t* base, quint32 scope, const char16_t* filter,
                       const char16_t* const* attributes, quint32 attributesOnly, LdapResult** result) override;
    LdapEntry* firstEntry(LdapSession* session, LdapResult* result) override;
    LdapEntry* nextEntry(LdapSession* session, LdapEntry* entry) override;
    char16_t* getDn(LdapSession* session, LdapEntry* entry) override;
    void memFree(char16_t* text) override;
    quint32 msgFree(LdapResult* result) override;
    quint32 unbind(LdapSession* session) override;
    quint32 mapErrorToWin32(quint32 ldapCode) override;

    int pageSize() const { return pageSize_; }
    void setPageSize(int entries);
    // How many pages the last search took; for tests and diagnostics.
    int lastSearchPageCount() const { return lastSearchPages_; }

private:
    UnreachableServers::Key serverOf(LdapSession* session) const;
    // kLdapServerDown, noted, for a code that says the server did not answer; rc otherwise.
    quint32 unanswered(LdapSession* session, quint32 rc);

    LdapWire& wire_;
    int pageSize_;
    int lastSearchPages_ = 0;
    AskedAttributes* asked_ = nullptr;
    SearchStore* store_ = nullptr;
    UnreachableServers* unreachable_ = nullptr;
};

} // namespace lumeran::platform::ldapcommon
