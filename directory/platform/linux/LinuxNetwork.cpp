/*
 * Implements network management on Linux with libresolv, Kerberos and getaddrinfo. netGetDcName
 * picks a domain controller from the DNS SRV records of the given domain, or of the machine's
 * domain found by MachineDnsDomain. dsEnumerateDomainTrusts reads the primary domain from a server
 * over the connection pool. For the local computer, it first finds that server through
 * netGetDcName.
 */
#include "directory/platform/linux/LinuxNetwork.h"

#include "directory/platform/ldap/PrimaryDomain.h"
#include "directory/platform/ldap/StatusCodes.h"
#include "directory/platform/linux/CHandles.h"

#include <arpa/nameser.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

namespace lumeran::platform::linuxos {

namespace {

struct SrvTarget {
    // These starting values make the first usable SRV record win, since any real priority beats
    // INT_MAX and any weight beats -1.
    int priority = INT_MAX;
    int weight = -1;
    QString host;
};

// The target to use first: lowest priority, then highest weight.
QString LookUpDomainController(const QString& domain)
{
    const QByteArray name = (QStringLiteral("_ldap._tcp.dc._msdcs.") + domain).toUtf8();
    struct __res_state state {};
    if (res_ninit(&state) != 0)
        return {};
    const ResolverState resolver(&state);
    // Room for sixteen classic DNS packets. res_nquery may report the untruncated length, hence
    // the min on the next line.
    unsigned char answer[NS_PACKETSZ * 16];
    // The answer's length may exceed the buffer when the answer was cut to fit it.
    const int length = std::min(res_nquery(resolver.get(), name.constData(), ns_c_in, ns_t_srv, answer, sizeof answer),
                                int(sizeof answer));
    if (length <= 0)
        return {};

    ns_msg message;
    if (ns_initparse(answer, length, &message) != 0)
        return {};
    SrvTarget best;
    for (int i = 0; i < ns_msg_count(message, ns_s_an); ++i) {
        ns_rr record;
        // Skips records that fail to parse, are not SRV, or are too short: priority, weight and
        // port take two bytes each, and at least one byte of the target must follow.
        if (ns_parserr(&message, ns_s_an, i, &record) != 0 || ns_rr_type(record) != ns_t_srv || ns_rr_rdlen(record) < 7)
            continue;
        const unsigned char* data = ns_rr_rdata(record);
        const int priority = ns_get16(data);
        const int weight = ns_get16(data + 2);
        char target[NS_MAXDNAME];
        // The target name may be compressed, so it is expanded against the whole message.
        if (dn_expand(ns_msg_base(message), ns_msg_end(message), data + 6, target, sizeof target) < 0)
            continue;
        // Example: records (0, 100, a), (0, 50, b) and (10, 200, c) give a, which has the lowest
        // priority and then the higher weight.
        if (priority < best.priority || (priority == best.priority && weight > best.weight))
            best = {priority, weight, QString::fromUtf8(target)};
    }
    // DNS returns an absolute name ending in a dot, which is dropped for use as a host name.
    if (best.host.endsWith(u'.'))
        best.host.chop(1);
    return best.host;
}

QString KerberosDefaultRealm()
{
    krb5_context rawContext = nullptr;
    if (krb5_init_context(&rawContext) != 0)
        return {};
    const Krb5Context context(rawContext);
    char* rawRealm = nullptr;
    // On failure the early return leaves the context to its handle. On success the realm string is
    // freed through the same context.
    if (krb5_get_default_realm(context.get(), &rawRealm) != 0)
        return {};
    const Krb5Realm realm(rawRealm, Krb5RealmFreer{context.get()});
    return QString::fromUtf8(realm.get());
}

QString HostDnsDomain()
{
    char host[HOST_NAME_MAX + 1] = {};
    // The buffer is zeroed and one byte is held back, so the name stays NUL-terminated even if
    // gethostname truncates it.
    if (gethostname(host, sizeof host - 1) != 0)
        return {};
    addrinfo hints{};
    hints.ai_flags = AI_CANONNAME;
    addrinfo* rawFound = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &rawFound) != 0 || !rawFound)
        return {};
    const AddrInfoList found(rawFound);
    const QString canonical = QString::fromUtf8(found->ai_canonname ? found->ai_canonname : host);
    const qsizetype dot = canonical.indexOf(u'.');
    // Everything after the first dot: "ws1.corp.example.com" gives "corp.example.com", and a bare
    // host name gives empty.
    return dot < 0 ? QString() : canonical.mid(dot + 1);
}

} // namespace

QString MachineDnsDomain()
{
    if (const QString fromLogon = qEnvironmentVariable("USERDNSDOMAIN"); !fromLogon.isEmpty())
        return fromLogon;
    if (const QString realm = KerberosDefaultRealm(); !realm.isEmpty())
        return realm.toLower();
    return HostDnsDomain();
}

LinuxNetwork::LinuxNetwork(ldapcommon::ConnectionPool& pool)
    : pool_(pool)
{
}

quint32 LinuxNetwork::netGetDcName(const char16_t* server, const char16_t* domain, QString& dcName)
{
    dcName.clear();
    Q_UNUSED(server); // always asked of the local computer
    // The server argument is ignored. A null domain means the machine's own domain.
    const QString name = domain ? QString::fromUtf16(domain) : MachineDnsDomain();
    if (name.isEmpty())
        return ldapcommon::kErrorNoSuchDomain;
    const QString host = LookUpDomainController(name);
    if (host.isEmpty())
        return ldapcommon::kNerrDcNotFound;
    // The result has the "\\host" form of a Windows controller name.
    dcName = QStringLiteral("\\\\") + host;
    return 0;
}

quint32 LinuxNetwork::dsEnumerateDomainTrusts(const char16_t* server, quint32 flags, std::vector<DomainTrust>& domains)
{
    domains.clear();
    // 87 is also returned when the primary-domain flag is missing, since only the primary domain
    // is ever reported.
    if (!server || !(flags & kDsDomainPrimary))
        return 87; // ERROR_INVALID_PARAMETER
    QString host = QString::fromUtf16(server);
    if (host.isEmpty()) {
        // The local computer: its domain is answered by one of its controllers.
        QString dc;
        if (const quint32 status = netGetDcName(nullptr, nullptr, dc); status != 0)
            return status;
        // Drops the leading "\\" that netGetDcName puts in front of the host.
        host = dc.mid(2);
    }

    DomainTrust primary;
    if (const quint32 status = ldapcommon::PrimaryDomainFromDirectory(pool_, host, primary); status != 0)
        return status;
    domains.push_back(std::move(primary));
    return 0;
}

} // namespace lumeran::platform::linuxos
