#include "directory/SearchSession.h"

#include "directory/ObjectAccess.h"
#include "directory/ZeroTerminated.h"
#include "directory/platform/Platform.h"

namespace lumeran {

using namespace platform;

namespace {

struct ResultFreer {
    void operator()(LdapResult* result) const { ldapClient().msgFree(result); }
};

// A DN text allocated by the client, handed back to it.
struct ClientText {
    char16_t* text;
    ~ClientText()
    {
        if (text)
            ldapClient().memFree(text);
    }
};

} // namespace

void DirectorySessionCloser::operator()(LdapSession* session) const
{
    ldapClient().unbind(session);
}

int LDAPOpen(const QString& server, quint16 port, qint32 protocolVersion, DirectorySession& session)
{
    LdapClient& client = ldapClient();
    session.reset(client.init(ZeroTerminated(server), quint32(port)));
    if (!session)
        return 1;
    if (const quint32 rc = client.setOption(session.get(), kLdapOptProtocolVersion, &protocolVersion); rc != 0)
        return int(rc);
    return int(client.bind(session.get(), nullptr, nullptr, kLdapAuthNtlm));
}

QString GetLdapMessage(quint32 ldapCode)
{
    return GetSystemMessage(ldapClient().mapErrorToWin32(ldapCode));
}

int LDAPSearchDNs(const QString& server, quint16 port, const QString& base, int scope, const QString& filter,
                  QStringList& dns, SearchOutcome* outcome)
{
    dns.clear();
    SearchOutcome ignored;
    SearchOutcome& told = outcome ? *outcome : ignored;
    told = {};
    // A NUL would cut a text short on its way to the client, and the search would go to
    // another server or base: such a server names none, such a base or filter is refused.
    if (HoldsNul(server))
        return 1;
    LdapClient& client = ldapClient();
    DirectorySession session;
    const int status = LDAPOpen(server, port, 3, session);
    if (status != 0 && session)
        client.getOption(session.get(), kLdapOptServerExtError, &told.extendedError);
    if (status == 0 && (HoldsNul(base) || HoldsNul(filter))) {
        told.searchCode = kLdapParamError;
    } else if (status == 0) {
        LdapResult* raw = nullptr;
        // Whatever entries came back are listed, also with a failure code: the caller
        // learns of the failure through the outcome, the status stays the bind's.
        told.searchCode = client.searchSync(session.get(), ZeroTerminated(base), quint32(scope),
                                            ZeroTerminated(filter), nullptr, 0, &raw);
        if (told.searchCode != 0)
            client.getOption(session.get(), kLdapOptServerExtError, &told.extendedError);
        const std::unique_ptr<LdapResult, ResultFreer> result(raw);
        for (LdapEntry* entry = result ? client.firstEntry(session.get(), result.get()) : nullptr; entry;
             entry = client.nextEntry(session.get(), entry)) {
            const ClientText dn{client.getDn(session.get(), entry)};
            dns << (dn.text ? QString::fromUtf16(dn.text) : QString());
        }
    }
    if (session && (status != 0 || told.searchCode != 0)) {
        char16_t* raw = nullptr;
        if (client.getOption(session.get(), kLdapOptHostName, &raw) == 0 && raw) {
            const ClientText tried{raw};
            told.tried = QString::fromUtf16(tried.text);
        }
    }
    return status;
}

} // namespace lumeran
