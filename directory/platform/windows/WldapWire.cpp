#include "directory/platform/windows/WldapWire.h"

#include "directory/platform/windows/TestCredentials.h"
#include "directory/platform/windows/WindowsHandles.h"
#include "directory/platform/windows/WindowsKernel.h"

#include <QStringList>

#define SECURITY_WIN32
#include <security.h>

#include <vector>

namespace lumeran::platform::windowsos {

using ldapcommon::WireSession;

namespace {

// Bounds a slow WAN link still meets, as on Linux: a connect, and the answer to any
// one request (a search page, a read, a rename).
constexpr LONG kConnectTimeoutSeconds = 15;
constexpr LONG kAnswerTimeoutSeconds = 30;

// A wldap32 session, the URI it was opened for and how it is protected.
struct Session {
    LdapHandle ld;
    QByteArray uri;
    ldapcommon::BindProtection protection;
};

Session* Of(WireSession* session)
{
    return reinterpret_cast<Session*>(session);
}

PWCHAR W(const QString& text)
{
    return reinterpret_cast<PWCHAR>(const_cast<ushort*>(text.utf16()));
}

QString FromW(const wchar_t* text)
{
    return text ? QString::fromWCharArray(text) : QString();
}

// An entry of a wldap32 message; its values live only during the visit.
class WldapEntry final : public ldapcommon::WireEntry {
public:
    WldapEntry(LDAP* ld, LDAPMessage* entry)
        : ld_(ld), entry_(entry)
    {
    }

    void forEachAttribute(
        const std::function<void(const QByteArray& name, const QList<QByteArrayView>& values)>& visit) const override
    {
        BerElement* rawBer = nullptr;
        PWCHAR a = ldap_first_attributeW(ld_, entry_, &rawBer);
        const BerElementHandle ber(rawBer);
        QList<QByteArrayView> views;
        for (; a; a = ldap_next_attributeW(ld_, entry_, ber.get())) {
            const LdapText name(a);
            const BerValues values(ldap_get_values_lenW(ld_, entry_, a));
            views.clear();
            for (ULONG i = 0, count = values ? ldap_count_values_len(values.get()) : 0; i < count; ++i)
                views << QByteArrayView(values.get()[i]->bv_val, qsizetype(values.get()[i]->bv_len));
            visit(FromW(a).toUtf8(), views);
        }
    }

private:
    LDAP* ld_;
    LDAPMessage* entry_;
};

// A search request's texts as wldap32 takes them, alive as long as the request.
struct WideRequest {
    explicit WideRequest(const ldapcommon::WireSearch& request)
        : base(QString::fromUtf8(request.base)), filter(QString::fromUtf8(request.filter))
    {
        for (const QByteArray& name : request.attributes)
            names.push_back(QString::fromUtf8(name));
        for (const QString& name : names)
            attributes.push_back(W(name));
        attributes.push_back(nullptr);
    }
    QString base;
    QString filter;
    std::vector<QString> names;
    std::vector<PWCHAR> attributes;
};

// Hands a search answer's entries to visit and gives its result code (rc when it holds
// none); with a cookie, where the next page starts.
ULONG VisitAnswer(LDAP* ld, LDAPMessage* message, ULONG rc, const ldapcommon::EntryVisitor& visit, QByteArray* cookie)
{
    for (LDAPMessage* e = ldap_first_entry(ld, message); e; e = ldap_next_entry(ld, e)) {
        const LdapText dn(ldap_get_dnW(ld, e));
        visit(dn ? FromW(dn.get()).toUtf8() : QByteArray(), WldapEntry(ld, e));
    }
    ULONG resultCode = rc;
    PLDAPControlW* rawControls = nullptr;
    if (ldap_parse_resultW(ld, message, &resultCode, nullptr, nullptr, nullptr, cookie ? &rawControls : nullptr,
                           FALSE)
            != LDAP_SUCCESS
        || !rawControls)
        return resultCode;
    const LdapControls controls(rawControls);
    ULONG estimate = 0;
    berval* rawNext = nullptr;
    if (ldap_parse_page_controlW(ld, rawControls, &estimate, &rawNext) == LDAP_SUCCESS && rawNext) {
        const BerVal next(rawNext);
        *cookie = QByteArray(next->bv_val, qsizetype(next->bv_len));
    }
    return resultCode;
}

// Waits for the answer to an asynchronous request within the answer time-out; answered
// is false when none came (out of time, connection lost).
ULONG AwaitAnswer(LDAP* ld, ULONG messageId, bool& answered)
{
    answered = false;
    l_timeval timeout{kAnswerTimeoutSeconds, 0};
    LDAPMessage* raw = nullptr;
    const ULONG kind = ldap_result(ld, messageId, LDAP_MSG_ALL, &timeout, &raw);
    if (kind == 0)
        return LDAP_TIMEOUT;
    if (kind == ULONG(-1) || !raw)
        return LDAP_SERVER_DOWN;
    answered = true;
    return ldap_result2error(ld, raw, TRUE); // frees the message
}

// Whether the bound session signs and seals what it sends. A client that cannot say
// (Wine's answers "not supported") counts as not sealing, except for the test bind.
bool Sealed(LDAP* ld)
{
    ULONG sign = 0;
    ULONG seal = 0;
    const ULONG signRead = ldap_get_optionW(ld, LDAP_OPT_SIGN, &sign);
    const ULONG sealRead = ldap_get_optionW(ld, LDAP_OPT_ENCRYPT, &seal);
    if (signRead == LDAP_SUCCESS && sealRead == LDAP_SUCCESS)
        return sign != 0 && seal != 0;
    return TestBindTrustsTheServerToSeal();
}

// Whether the session runs over TLS. A client that cannot say counts as not, except for
// the test bind, as for sealing.
bool TlsUp(LDAP* ld)
{
    void* ssl = LDAP_OPT_OFF;
    if (ldap_get_optionW(ld, LDAP_OPT_SSL, &ssl) == LDAP_SUCCESS)
        return ssl != LDAP_OPT_OFF;
    return TestBindTrustsTheServerToSeal();
}

// What protects a bound session is what its BindProtection asked for: its own
// signing and sealing on plain LDAP, TLS on ldaps://.
bool Protected(LDAP* ld, const ldapcommon::BindProtection& protection)
{
    if (protection.signAndSeal && !Sealed(ld))
        return false;
    return protection.transport != ldapcommon::Transport::Tls || TlsUp(ld);
}

} // namespace

std::optional<WldapHosts> WldapHostsFor(const QByteArray& uri)
{
    QStringList names;
    for (const QString& item : QString::fromUtf8(uri).split(u' ', Qt::SkipEmptyParts)) {
        const qsizetype separator = item.indexOf(QStringLiteral("://"));
        const QString scheme = item.left(separator).toLower();
        QString rest = item.mid(separator + 3);
        if (rest.endsWith(u'/'))
            rest.chop(1);
        if (scheme != QStringLiteral("ldaps") && scheme != QStringLiteral("ldap"))
            return std::nullopt;
        if (!rest.isEmpty())
            names << rest;
    }
    return WldapHosts{names.join(u' ')};
}

WireSession* WldapWire::openProtected(const QByteArray& uri, const ldapcommon::BindProtection& protection)
{
    const std::optional<WldapHosts> hosts = WldapHostsFor(uri);
    if (!hosts || protection.mechanism != ldapcommon::BindMechanism::CurrentUser)
        return nullptr;
    const bool tls = protection.transport == ldapcommon::Transport::Tls;
    const PWCHAR hostList = hosts->hosts.isEmpty() ? nullptr : W(hosts->hosts);
    // Over TLS wldap32 checks the server's certificate against the Windows certificate
    // store itself (no certificate callback is set), and refuses the connection when it fails.
    LdapHandle ld(tls ? ldap_sslinitW(hostList, LDAP_SSL_PORT, 1) : ldap_initW(hostList, LDAP_PORT));
    if (!ld)
        return nullptr;
    ULONG version = LDAP_VERSION3;
    ldap_set_optionW(ld.get(), LDAP_OPT_PROTOCOL_VERSION, &version);
    ldap_set_optionW(ld.get(), LDAP_OPT_REFERRALS, LDAP_OPT_OFF);
    ldap_set_optionW(ld.get(), LDAP_OPT_TCP_KEEPALIVE, LDAP_OPT_ON);
    // On plain LDAP the Negotiate bind asks for signing and sealing (checked once bound);
    // over TLS it asks for neither, which a directory refuses on top of TLS.
    if (protection.signAndSeal) {
        ldap_set_optionW(ld.get(), LDAP_OPT_SIGN, LDAP_OPT_ON);
        ldap_set_optionW(ld.get(), LDAP_OPT_ENCRYPT, LDAP_OPT_ON);
    }
    l_timeval sendTimeout{kAnswerTimeoutSeconds, 0};
    ldap_set_optionW(ld.get(), LDAP_OPT_SEND_TIMEOUT, &sendTimeout);
    return reinterpret_cast<WireSession*>(new Session{std::move(ld), uri, protection});
}

void WldapWire::close(WireSession* session)
{
    const std::unique_ptr<Session> closing(Of(session));
}

QByteArray WldapWire::uriOf(WireSession* session)
{
    return Of(session)->uri;
}

quint32 WldapWire::setProtocolVersion(WireSession* session, const void* version)
{
    ULONG value = *static_cast<const int*>(version);
    return ldap_set_optionW(Of(session)->ld.get(), LDAP_OPT_PROTOCOL_VERSION, &value);
}

quint32 WldapWire::bindAsCurrentUser(WireSession* session)
{
    LDAP* ld = Of(session)->ld.get();
    l_timeval connectTimeout{kConnectTimeoutSeconds, 0};
    if (const ULONG rc = ldap_connect(ld, &connectTimeout); rc != LDAP_SUCCESS)
        return rc == LDAP_TIMEOUT ? ULONG(LDAP_SERVER_DOWN) : rc;
    const ULONG rc = TestBindIdentity() ? BindWithTestIdentity(ld)
                                        : ldap_bind_sW(ld, nullptr, nullptr, LDAP_AUTH_NEGOTIATE);
    if (rc != LDAP_SUCCESS)
        return rc;
    // A connection that is neither sealed nor over TLS is never used.
    return Protected(ld, Of(session)->protection) ? ULONG(LDAP_SUCCESS) : ULONG(LDAP_LOCAL_ERROR);
}

quint32 WldapWire::search(WireSession* session, const ldapcommon::WireSearch& request, QByteArray& cookie,
                          const ldapcommon::EntryVisitor& visit, bool& answered)
{
    LDAP* ld = Of(session)->ld.get();
    answered = false;
    LdapControlHandle pageControl;
    if (request.pageSize > 0) {
        berval sent{ULONG(cookie.size()), cookie.isEmpty() ? nullptr : cookie.data()};
        PLDAPControlW rawPageControl = nullptr;
        if (const ULONG rc = ldap_create_page_controlW(ld, ULONG(request.pageSize), &sent, 0, &rawPageControl);
            rc != LDAP_SUCCESS)
            return rc;
        pageControl.reset(rawPageControl);
    }
    PLDAPControlW serverControls[] = {pageControl.get(), nullptr};
    const WideRequest wide(request);
    l_timeval timeout{kAnswerTimeoutSeconds, 0};
    LDAPMessage* rawMessage = nullptr;
    const ULONG rc = ldap_search_ext_sW(ld, W(wide.base), ULONG(request.scope), W(wide.filter),
                                        const_cast<PWCHAR*>(wide.attributes.data()), 0,
                                        pageControl ? serverControls : nullptr, nullptr, &timeout,
                                        ULONG(request.sizeLimit), &rawMessage);
    const LdapMessageHandle message(rawMessage);
    cookie.clear();
    if (!message)
        return rc;
    answered = true;
    return VisitAnswer(ld, message.get(), rc, visit, &cookie);
}

quint32 WldapWire::sendSearch(WireSession* session, const ldapcommon::WireSearch& request, int& messageId)
{
    const WideRequest wide(request);
    ULONG number = 0;
    const ULONG rc = ldap_search_extW(Of(session)->ld.get(), W(wide.base), ULONG(request.scope), W(wide.filter),
                                      const_cast<PWCHAR*>(wide.attributes.data()), 0, nullptr, nullptr, 0,
                                      ULONG(request.sizeLimit), &number);
    messageId = int(number);
    return rc;
}

quint32 WldapWire::searchResult(WireSession* session, int messageId, const ldapcommon::EntryVisitor& visit,
                                bool& answered)
{
    LDAP* ld = Of(session)->ld.get();
    answered = false;
    l_timeval timeout{kAnswerTimeoutSeconds, 0};
    LDAPMessage* raw = nullptr;
    const ULONG kind = ldap_result(ld, ULONG(messageId), LDAP_MSG_ALL, &timeout, &raw);
    const LdapMessageHandle message(raw);
    if (kind == 0)
        return LDAP_TIMEOUT;
    if (kind == ULONG(-1) || !message)
        return LDAP_SERVER_DOWN;
    answered = true;
    return VisitAnswer(ld, message.get(), LDAP_OTHER, visit, nullptr);
}

quint32 WldapWire::rename(WireSession* session, const QByteArray& dn, const QByteArray& newRdn,
                          const QByteArray* newParent)
{
    int messageId = 0;
    if (const quint32 rc = sendRename(session, dn, newRdn, newParent, messageId); rc != LDAP_SUCCESS)
        return rc;
    bool answered = false;
    return renameResult(session, messageId, answered);
}

quint32 WldapWire::sendRename(WireSession* session, const QByteArray& dn, const QByteArray& newRdn,
                              const QByteArray* newParent, int& messageId)
{
    const QString source = QString::fromUtf8(dn);
    const QString rdn = QString::fromUtf8(newRdn);
    const QString parent = newParent ? QString::fromUtf8(*newParent) : QString();
    ULONG number = 0;
    const ULONG rc = ldap_rename_extW(Of(session)->ld.get(), W(source), W(rdn), newParent ? W(parent) : nullptr,
                                      TRUE, nullptr, nullptr, &number);
    messageId = int(number);
    return rc;
}

quint32 WldapWire::renameResult(WireSession* session, int messageId, bool& answered)
{
    return AwaitAnswer(Of(session)->ld.get(), ULONG(messageId), answered);
}

quint32 WldapWire::extendedError(WireSession* session)
{
    ULONG extended = 0;
    if (ldap_get_optionW(Of(session)->ld.get(), LDAP_OPT_SERVER_EXT_ERROR, &extended) != LDAP_SUCCESS)
        return 0;
    return extended;
}

HRESULT WldapWire::bindFailureReason(quint32)
{
    // The security package's own reason comes with the session's extended error.
    return 0;
}

QString WldapWire::currentIdentity()
{
    return LoggedOnUserName(UserNameForm::SamCompatible);
}

} // namespace lumeran::platform::windowsos
