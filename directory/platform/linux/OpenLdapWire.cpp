#include "directory/platform/linux/OpenLdapWire.h"

#include "directory/platform/LdapClient.h"
#include "directory/platform/linux/KerberosIdentity.h"
#include "directory/platform/linux/KerberosReason.h"
#include "directory/platform/linux/LdapConnection.h"
#include "directory/platform/linux/PipeSignal.h"
#include "directory/platform/linux/StopSignalsHeld.h"

#include <memory>
#include <vector>

namespace lumeran::platform::linuxos {

using ldapcommon::WireSession;

namespace {

// A libldap session, the protection it was opened with, and whether its bind found the
// server's certificate refused.
struct Session {
    LdapHandle ld;
    ldapcommon::BindProtection protection;
    bool certificateRefused = false;
};

Session* Of(WireSession* session)
{
    return reinterpret_cast<Session*>(session);
}

LDAP* Ld(WireSession* session)
{
    return Of(session)->ld.get();
}

// An entry of a libldap message; its values live only during the visit.
class OpenLdapEntry final : public ldapcommon::WireEntry {
public:
    OpenLdapEntry(LDAP* ld, LDAPMessage* entry)
        : ld_(ld), entry_(entry)
    {
    }

    void forEachAttribute(
        const std::function<void(const QByteArray& name, const QList<QByteArrayView>& values)>& visit) const override
    {
        // Read in place from the message, as ldapsearch does: no name or value is copied.
        BerElement* rawBer = nullptr;
        berval dn{0, nullptr};
        if (ldap_get_dn_ber(ld_, entry_, &rawBer, &dn) != LDAP_SUCCESS)
            return;
        const BerElementHandle ber(rawBer);
        QList<QByteArrayView> views;
        for (;;) {
            berval name{0, nullptr};
            berval* rawValues = nullptr;
            if (ldap_get_attribute_ber(ld_, entry_, ber.get(), &name, &rawValues) != LDAP_SUCCESS || !name.bv_val)
                return;
            const BerValArray values(rawValues);
            views.clear();
            for (const berval* v = values.get(); v && v->bv_val; ++v)
                views << QByteArrayView(v->bv_val, qsizetype(v->bv_len));
            visit(QByteArray::fromRawData(name.bv_val, qsizetype(name.bv_len)), views);
        }
    }

private:
    LDAP* ld_;
    LDAPMessage* entry_;
};

// Sends a search; its answer is taken with AwaitSearch.
int SendSearch(LDAP* ld, const ldapcommon::WireSearch& request, LDAPControl** serverControls, int& messageId)
{
    std::vector<char*> attributes = AttributeList(request.attributes);
    return ldap_search_ext(ld, request.base.constData(), request.scope, request.filter.constData(), attributes.data(), 0,
                           serverControls, nullptr, nullptr, request.sizeLimit > 0 ? request.sizeLimit : LDAP_NO_LIMIT,
                           &messageId);
}

// The answer to a search sent: each entry is handed on as it comes, while the server
// is still sending the rest; the whole answer has the one time-out of a synchronous
// search. With a cookie, where the next page starts.
quint32 AwaitSearch(LDAP* ld, int messageId, const ldapcommon::EntryVisitor& visit, QByteArray* cookie,
                    bool& answered)
{
    answered = false;
    const AnswerDeadline deadline(AnswerTimeout(ld));
    for (;;) {
        timeval left{};
        LDAPMessage* raw = nullptr;
        const int type = ldap_result(ld, messageId, LDAP_MSG_ONE, deadline.remaining(left), &raw);
        const LdapMessageHandle message(raw);
        if (type == 0) {
            ldap_abandon_ext(ld, messageId, nullptr, nullptr);
            return ToWindowsLdapCode(LDAP_TIMEOUT);
        }
        if (type < 0 || !message) {
            int lost = LDAP_SERVER_DOWN;
            ldap_get_option(ld, LDAP_OPT_RESULT_CODE, &lost);
            return ToWindowsLdapCode(lost);
        }
        if (type == LDAP_RES_SEARCH_ENTRY) {
            const LdapText dn(ldap_get_dn(ld, message.get()));
            visit(dn ? QByteArray(dn.get()) : QByteArray(), OpenLdapEntry(ld, message.get()));
            continue;
        }
        if (type != LDAP_RES_SEARCH_RESULT)
            continue; // a referral or an intermediate response: no entry
        answered = true;
        int resultCode = LDAP_OTHER;
        LDAPControl** rawControls = nullptr;
        if (ldap_parse_result(ld, message.get(), &resultCode, nullptr, nullptr, nullptr, cookie ? &rawControls : nullptr,
                              0)
            != LDAP_SUCCESS) {
            ldap_get_option(ld, LDAP_OPT_RESULT_CODE, &resultCode); // the result could not be decoded
        } else if (cookie) {
            const LdapControls controls(rawControls);
            if (LDAPControl* response = ldap_control_find(LDAP_CONTROL_PAGEDRESULTS, rawControls, nullptr)) {
                ber_int_t estimate = 0;
                berval next{0, nullptr};
                if (ldap_parse_pageresponse_control(ld, response, &estimate, &next) == LDAP_SUCCESS) {
                    const BerBytes owned(next.bv_val);
                    *cookie = QByteArray(next.bv_val, qsizetype(next.bv_len));
                }
            }
        }
        return ToWindowsLdapCode(resultCode);
    }
}

} // namespace

OpenLdapWire::OpenLdapWire(KerberosIdentity& identity)
    : identity_(identity)
{
}

WireSession* OpenLdapWire::openProtected(const QByteArray& uri, const ldapcommon::BindProtection& protection)
{
    LdapHandle ld = OpenLdapSession(uri, protection);
    if (!ld)
        return nullptr;
    return reinterpret_cast<WireSession*>(new Session{std::move(ld), protection});
}

void OpenLdapWire::close(WireSession* session)
{
    const std::unique_ptr<Session> closing(Of(session));
}

QByteArray OpenLdapWire::uriOf(WireSession* session)
{
    // libldap keeps the URI in LdapUriFor's form, as the object layer names the server.
    char* uri = nullptr;
    if (ldap_get_option(Ld(session), LDAP_OPT_URI, &uri) != LDAP_OPT_SUCCESS || !uri)
        return {};
    const LdapText owned(uri);
    return QByteArray(uri);
}

quint32 OpenLdapWire::setProtocolVersion(WireSession* session, const void* version)
{
    return ldap_set_option(Ld(session), LDAP_OPT_PROTOCOL_VERSION, version) == LDAP_OPT_SUCCESS ? kLdapSuccess
                                                                                                   : kLdapParamError;
}

quint32 OpenLdapWire::bindAsCurrentUser(WireSession* session)
{
    Session* s = Of(session);
    const int rc = BindAsCurrentUser(s->ld.get(), s->protection);
    s->certificateRefused = s->protection.certificateChecked && CertificateRefused(s->ld.get(), rc);
    return ToWindowsLdapCode(rc);
}

quint32 OpenLdapWire::search(WireSession* session, const ldapcommon::WireSearch& request, QByteArray& cookie,
                             const ldapcommon::EntryVisitor& visit, bool& answered)
{
    LDAP* ld = Ld(session);
    answered = false;
    LdapControlHandle pageControl;
    if (request.pageSize > 0) {
        berval sent{ber_len_t(cookie.size()), cookie.isEmpty() ? nullptr : cookie.data()};
        LDAPControl* rawPageControl = nullptr;
        if (const int rc = ldap_create_page_control(ld, ber_int_t(request.pageSize), &sent, 0, &rawPageControl);
            rc != LDAP_SUCCESS)
            return ToWindowsLdapCode(rc);
        pageControl.reset(rawPageControl);
    }
    LDAPControl* serverControls[] = {pageControl.get(), nullptr};

    const PipeSignalHeld held;
    int messageId = 0;
    if (const int rc = SendSearch(ld, request, pageControl ? serverControls : nullptr, messageId); rc != LDAP_SUCCESS)
        return ToWindowsLdapCode(rc);
    cookie.clear();
    return AwaitSearch(ld, messageId, visit, &cookie, answered);
}

quint32 OpenLdapWire::sendSearch(WireSession* session, const ldapcommon::WireSearch& request, int& messageId)
{
    const PipeSignalHeld held;
    return ToWindowsLdapCode(SendSearch(Ld(session), request, nullptr, messageId));
}

quint32 OpenLdapWire::searchResult(WireSession* session, int messageId, const ldapcommon::EntryVisitor& visit,
                                   bool& answered)
{
    const PipeSignalHeld held;
    return AwaitSearch(Ld(session), messageId, visit, nullptr, answered);
}

quint32 OpenLdapWire::rename(WireSession* session, const QByteArray& dn, const QByteArray& newRdn,
                             const QByteArray* newParent)
{
    const PipeSignalHeld held;
    // A stop request waits until the answer is in (StopSignalsHeld.h).
    const StopSignalsHeld stopHeld;
    LDAP* ld = Ld(session);
    int messageId = 0;
    if (const int rc = ldap_rename(ld, dn.constData(), newRdn.constData(), newParent ? newParent->constData() : nullptr,
                                   1, nullptr, nullptr, &messageId);
        rc != LDAP_SUCCESS)
        return ToWindowsLdapCode(rc); // not sent
    // Sent: from here on, an answer that never comes (no answer in time, the connection
    // lost or closed while waiting, a notice of disconnection instead of the answer)
    // leaves the rename uncertain, which the time-out's code says.
    LDAPMessage* raw = nullptr;
    const int type = ldap_result(ld, messageId, LDAP_MSG_ALL, nullptr, &raw);
    const LdapMessageHandle answer(raw);
    if (type != LDAP_RES_MODDN || !answer || ldap_msgid(answer.get()) != messageId)
        return ToWindowsLdapCode(LDAP_TIMEOUT);
    int result = LDAP_OTHER;
    if (const int rc = ldap_parse_result(ld, answer.get(), &result, nullptr, nullptr, nullptr, nullptr, 0);
        rc != LDAP_SUCCESS)
        return ToWindowsLdapCode(LDAP_TIMEOUT);
    return ToWindowsLdapCode(result);
}

quint32 OpenLdapWire::sendRename(WireSession* session, const QByteArray& dn, const QByteArray& newRdn,
                                 const QByteArray* newParent, int& messageId)
{
    const PipeSignalHeld held;
    return ToWindowsLdapCode(ldap_rename(Ld(session), dn.constData(), newRdn.constData(),
                                         newParent ? newParent->constData() : nullptr, 1, nullptr, nullptr,
                                         &messageId));
}

quint32 OpenLdapWire::renameResult(WireSession* session, int messageId, bool& answered)
{
    const PipeSignalHeld held;
    answered = false;
    timeval wait = AnswerTimeout(Ld(session));
    LDAPMessage* raw = nullptr;
    // The session restarts a wait a signal interrupts (LDAP_OPT_RESTART, OpenLdapSession).
    const int type = ldap_result(Ld(session), messageId, LDAP_MSG_ALL, &wait, &raw);
    const LdapMessageHandle message(raw);
    if (type == 0)
        return ToWindowsLdapCode(LDAP_TIMEOUT);
    int result = LDAP_OTHER;
    if (type < 0 || ldap_parse_result(Ld(session), raw, &result, nullptr, nullptr, nullptr, nullptr, 0) != LDAP_SUCCESS)
        return ToWindowsLdapCode(LDAP_SERVER_DOWN);
    answered = true;
    return ToWindowsLdapCode(result);
}

quint32 OpenLdapWire::extendedError(WireSession* session)
{
    // The extended errors this client knows: why the user's own identity did not
    // bind (Kerberos), when the last failure happened in the client; and a server
    // certificate that TLS refused.
    int lastCode = LDAP_SUCCESS;
    ldap_get_option(Ld(session), LDAP_OPT_RESULT_CODE, &lastCode);
    if (Of(session)->certificateRefused)
        return quint32(kSecEUntrustedRoot);
    if (lastCode != LDAP_LOCAL_ERROR && lastCode != LDAP_AUTH_UNKNOWN)
        return 0;
    char* rawMessage = nullptr;
    ldap_get_option(Ld(session), LDAP_OPT_DIAGNOSTIC_MESSAGE, &rawMessage);
    const LdapText message(rawMessage);
    return quint32(KerberosFailureReason(FromUtf8(message.get())));
}

HRESULT OpenLdapWire::bindFailureReason(quint32)
{
    return KerberosFailureReason(QString());
}

QString OpenLdapWire::currentIdentity()
{
    return identity_.currentPrincipal();
}

} // namespace lumeran::platform::linuxos
