#include "directory/platform/linux/LdapConnection.h"

#include "directory/platform/linux/PipeSignal.h"

#include <sasl/sasl.h>

#include <sys/time.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace lumeran::platform::linuxos {

namespace {

// Bounds a slow WAN link still meets: a connect, and the answer to any one request (a
// bind step, a search page, a read, a rename). TIMEOUT and NETWORK_TIMEOUT in ldap.conf
// (or LDAPTIMEOUT, LDAPNETWORK_TIMEOUT) replace them.
constexpr int kConnectTimeoutSeconds = 15;
constexpr int kAnswerTimeoutSeconds = 30;
// An idle kept connection whose server vanished is noticed within about a minute and a half.
constexpr int kKeepAliveIdleSeconds = 60;
constexpr int kKeepAliveProbes = 3;
constexpr int kKeepAliveIntervalSeconds = 10;

// Sets a time-out option unless the client configuration already chose one.
void SetTimeoutUnlessConfigured(LDAP* ld, int option, int seconds)
{
    timeval* rawConfigured = nullptr;
    const bool read = ldap_get_option(nullptr, option, &rawConfigured) == LDAP_OPT_SUCCESS;
    const LdapTimeval configured(rawConfigured);
    if (read && configured)
        return;
    const timeval timeout{seconds, 0};
    ldap_set_option(ld, option, &timeout);
}

int SaslInteract(LDAP*, unsigned, void*, void* prompts)
{
    // GSSAPI takes the identity from the ticket cache; every prompt gets its default.
    for (auto* p = static_cast<sasl_interact_t*>(prompts); p->id != SASL_CB_LIST_END; ++p) {
        p->result = p->defresult ? p->defresult : "";
        p->len = static_cast<unsigned>(strlen(static_cast<const char*>(p->result)));
    }
    return LDAP_SUCCESS;
}

// The SASL security properties for the bind: a layer of at least 56 bits on plain
// LDAP; none over TLS, whose protection the bind's ssf already counts and where a
// directory refuses a layer on top ("Sign or Seal are not allowed if TLS is used").
const char* SecurityProperties(const ldapcommon::BindProtection& protection)
{
    if (protection.signAndSeal)
        return "minssf=56";
    if (protection.transport == ldapcommon::Transport::Tls)
        return "minssf=0,maxssf=0";
    return nullptr;
}

// Gives the session a TLS context of its own that checks the server's certificate as
// required says, whatever TLS_REQCERT in the client configuration says. A session's
// own context starts with no trusted CA: it gets the configuration's (TLS_CACERT,
// TLS_CACERTDIR, or LDAPTLS_CACERT and LDAPTLS_CACERTDIR).
bool UseOwnTlsContext(LDAP* ld, int required)
{
    for (const int option : {LDAP_OPT_X_TLS_CACERTFILE, LDAP_OPT_X_TLS_CACERTDIR}) {
        char* raw = nullptr;
        if (ldap_get_option(nullptr, option, &raw) != LDAP_OPT_SUCCESS || !raw)
            continue;
        const LdapText configured(raw);
        if (ldap_set_option(ld, option, configured.get()) != LDAP_OPT_SUCCESS)
            return false;
    }
    const int newContext = 0;
    return ldap_set_option(ld, LDAP_OPT_X_TLS_REQUIRE_CERT, &required) == LDAP_OPT_SUCCESS
        && ldap_set_option(ld, LDAP_OPT_X_TLS_NEWCTX, &newContext) == LDAP_OPT_SUCCESS;
}

} // namespace

LdapHandle OpenLdapSession(const QByteArray& uri, const ldapcommon::BindProtection& protection)
{
    LDAP* raw = nullptr;
    if (ldap_initialize(&raw, uri.isEmpty() ? nullptr : uri.constData()) != LDAP_SUCCESS || !raw)
        return nullptr;
    LdapHandle ld(raw);
    ldap_set_option(ld.get(), LDAP_OPT_REFERRALS, LDAP_OPT_OFF);
    ldap_set_option(ld.get(), LDAP_OPT_X_SASL_NOCANON, LDAP_OPT_ON);
    // A signal the program handles (a pass asked to stop) must not cut a wait for an
    // answer short: the wait goes on, within its time-out.
    ldap_set_option(ld.get(), LDAP_OPT_RESTART, LDAP_OPT_ON);
    SetTimeoutUnlessConfigured(ld.get(), LDAP_OPT_NETWORK_TIMEOUT, kConnectTimeoutSeconds);
    // Every synchronous call waits at most this long for its answer, then gives LDAP_TIMEOUT.
    SetTimeoutUnlessConfigured(ld.get(), LDAP_OPT_TIMEOUT, kAnswerTimeoutSeconds);
    for (const auto& [option, value] : {std::pair{LDAP_OPT_X_KEEPALIVE_IDLE, kKeepAliveIdleSeconds},
                                        std::pair{LDAP_OPT_X_KEEPALIVE_PROBES, kKeepAliveProbes},
                                        std::pair{LDAP_OPT_X_KEEPALIVE_INTERVAL, kKeepAliveIntervalSeconds}})
        ldap_set_option(ld.get(), option, &value);
    // A signal that interrupts the wait for an answer (SIGINT asking a pass to stop) goes
    // on waiting instead of reading as a lost server.
    ldap_set_option(ld.get(), LDAP_OPT_RESTART, LDAP_OPT_ON);
    const int version = LDAP_VERSION3;
    ldap_set_option(ld.get(), LDAP_OPT_PROTOCOL_VERSION, &version);
    if (protection.certificateChecked && !UseOwnTlsContext(ld.get(), LDAP_OPT_X_TLS_DEMAND))
        return nullptr;
    return ld;
}

timeval AnswerTimeout(LDAP* ld)
{
    timeval* raw = nullptr;
    const bool read = ldap_get_option(ld, LDAP_OPT_TIMEOUT, &raw) == LDAP_OPT_SUCCESS;
    const LdapTimeval configured(raw);
    return read && configured ? *configured : timeval{kAnswerTimeoutSeconds, 0};
}

AnswerDeadline::AnswerDeadline(timeval timeout)
{
    if (timeout.tv_sec >= 0)
        end_ = std::chrono::steady_clock::now() + std::chrono::seconds(timeout.tv_sec)
            + std::chrono::microseconds(timeout.tv_usec);
}

timeval* AnswerDeadline::remaining(timeval& left) const
{
    if (!end_)
        return nullptr;
    using namespace std::chrono;
    const microseconds rest = std::max(duration_cast<microseconds>(*end_ - steady_clock::now()), microseconds(0));
    left = timeval{time_t(rest.count() / 1000000), suseconds_t(rest.count() % 1000000)};
    return &left;
}

int BindAsCurrentUser(LDAP* ld, const ldapcommon::BindProtection& protection)
{
    if (const char* properties = SecurityProperties(protection);
        properties && ldap_set_option(ld, LDAP_OPT_X_SASL_SECPROPS, properties) != LDAP_OPT_SUCCESS)
        return LDAP_LOCAL_ERROR;
    const PipeSignalHeld held;
    const bool external = protection.mechanism == ldapcommon::BindMechanism::External;
    const int rc = ldap_sasl_interactive_bind_s(ld, nullptr, external ? "EXTERNAL" : "GSSAPI", nullptr, nullptr,
                                                LDAP_SASL_QUIET, SaslInteract, nullptr);
    // Without a SASL layer, TLS is the only protection: a session without it is not used.
    if (rc == LDAP_SUCCESS && protection.transport == ldapcommon::Transport::Tls) {
        if (!ldap_tls_inplace(ld))
            return LDAP_LOCAL_ERROR;
    }
    return rc;
}

bool CertificateRefused(LDAP* ld, int bindCode)
{
    if (bindCode != LDAP_SERVER_DOWN && bindCode != LDAP_CONNECT_ERROR)
        return false;
    // libldap tells no reason for a TLS handshake that failed (with GnuTLS, "unknown
    // error code"): a second connection that does not check the certificate shows
    // whether the server speaks TLS at all. It binds and sends nothing.
    char* rawUri = nullptr;
    if (ldap_get_option(ld, LDAP_OPT_URI, &rawUri) != LDAP_OPT_SUCCESS || !rawUri)
        return false;
    const LdapText uri(rawUri);
    LDAP* rawProbe = nullptr;
    if (ldap_initialize(&rawProbe, uri.get()) != LDAP_SUCCESS || !rawProbe)
        return false;
    const LdapHandle probe(rawProbe);
    SetTimeoutUnlessConfigured(probe.get(), LDAP_OPT_NETWORK_TIMEOUT, kConnectTimeoutSeconds);
    if (!UseOwnTlsContext(probe.get(), LDAP_OPT_X_TLS_NEVER))
        return false;
    const PipeSignalHeld held;
    return ldap_connect(probe.get()) == LDAP_SUCCESS && ldap_tls_inplace(probe.get());
}

std::vector<char*> AttributeList(const QByteArrayList& names)
{
    std::vector<char*> list;
    list.reserve(size_t(names.size()) + 1);
    for (const QByteArray& name : names)
        list.push_back(const_cast<char*>(name.constData()));
    list.push_back(nullptr);
    return list;
}

quint32 ToWindowsLdapCode(int openLdapCode)
{
    if (openLdapCode >= 0)
        return quint32(openLdapCode);
    if (openLdapCode >= LDAP_REFERRAL_LIMIT_EXCEEDED) // -1 .. -17 map onto 0x51 .. 0x61
        return quint32(0x50 - openLdapCode);
    return 0x52; // any other client-side failure is a local error
}

QString FromUtf8(const char* text)
{
    return text ? QString::fromUtf8(text) : QString();
}

} // namespace lumeran::platform::linuxos
