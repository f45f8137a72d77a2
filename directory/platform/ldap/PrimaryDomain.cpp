/*
 * Finds a server's primary domain with two searches on one pooled connection: the rootDSE gives
 * the default and configuration naming contexts, then the crossRef entry under the partitions
 * container gives the NetBIOS name. ReadFirstEntry runs each search and keeps the first value of
 * each requested attribute of the first entry. DnsNameFromDomainDn turns the default naming
 * context into a dotted DNS name. Every connection or rootDSE failure is reported as
 * kRpcServerUnavailable, and an unusable naming context as kErrorNoSuchDomain.
 */
#include "directory/platform/ldap/PrimaryDomain.h"

#include "directory/platform/LdapClient.h"
#include "directory/platform/ldap/ConnectionPool.h"
#include "directory/platform/ldap/ServerText.h"
#include "directory/platform/ldap/StatusCodes.h"
#include "text/LdapFilter.h"

#include <QStringList>

namespace lumeran::platform::ldapcommon {

namespace {

// One search on a bound connection; the first value of each attribute of its first entry.
quint32 ReadFirstEntry(LdapWire& wire, WireSession* session, const QByteArray& base, int scope,
                       const QByteArray& filter, const QByteArrayList& attributes, QStringList& values)
{
    WireSearch request{base, scope, filter, attributes, 1, 0};
    QByteArray noPaging;
    bool answered = false;
    bool found = false;
    // Sized and emptied before the search, so callers can index every slot even when no entry or
    // attribute comes back.
    values = QStringList(attributes.size(), QString());
    const quint32 rc = wire.search(
        session, request, noPaging,
        [&](const QByteArray&, const WireEntry& entry) {
            // Only the first entry is read; any later entries are ignored.
            if (found)
                return;
            found = true;
            entry.forEachAttribute([&](const QByteArray& name, const QList<QByteArrayView>& entryValues) {
                for (qsizetype i = 0; i < attributes.size(); ++i) {
                    // Names match regardless of ASCII case; an attribute with no values leaves its
                    // slot empty.
                    if (name.compare(attributes[i], Qt::CaseInsensitive) == 0 && !entryValues.isEmpty())
                        values[i] = QString::fromUtf8(entryValues.front());
                }
            });
        },
        answered);
    // A successful search with no entry becomes kLdapNoSuchObject; a failing code passes through.
    // Once an entry came back, the result is success whatever rc was.
    if (!found)
        return rc == kLdapSuccess ? kLdapNoSuchObject : rc;
    return kLdapSuccess;
}

} // namespace

// Every comma-separated element must start with "DC=" in any case. For example,
// "DC=corp,DC=example" gives "corp.example". An empty DN splits into one empty element and gives
// empty, and so does "DC=a, DC=b", because of the space.
QString DnsNameFromDomainDn(const QString& dn)
{
    QStringList labels;
    for (const QString& element : dn.split(u',')) {
        if (!element.startsWith(QStringLiteral("DC="), Qt::CaseInsensitive))
            return {};
        labels << element.mid(3);
    }
    return labels.join(u'.');
}

quint32 PrimaryDomainFromDirectory(ConnectionPool& pool, const QString& host, DomainTrust& primary)
{
    // Reset first, so a failure leaves no names from an earlier call.
    primary = {};
    QString domainDn;
    QString netbiosName;
    // A refused server text fails here, before any connection is tried.
    const std::optional<QByteArray> uri = LdapUriFor(host, 389);
    if (!uri)
        return kRpcServerUnavailable;
    const quint32 rc = pool.run(*uri, [&](WireSession* session) {
        QStringList rootDse;
        const quint32 found = ReadFirstEntry(pool.wire(), session, QByteArray(), kScopeBase, "(objectClass=*)",
                                             {"defaultNamingContext", "configurationNamingContext"}, rootDse);
        if (found != kLdapSuccess)
            return found;
        domainDn = rootDse[0];
        // The NetBIOS name needs read access to the partitions; without it, it stays unknown.
        QStringList partition;
        const QByteArray filter = "(&(objectClass=crossRef)(nCName=" + EscapeFilterValue(domainDn) + "))";
        // The result is ignored: without read access, partition[0] stays empty and the NetBIOS
        // name stays unknown.
        ReadFirstEntry(pool.wire(), session, ("CN=Partitions," + rootDse[1]).toUtf8(), kScopeOneLevel, filter,
                       {"nETBIOSName"}, partition);
        netbiosName = partition[0];
        return kLdapSuccess;
    });
    if (rc != kLdapSuccess)
        return kRpcServerUnavailable;
    const QString dnsName = DnsNameFromDomainDn(domainDn);
    // An empty defaultNamingContext, or one holding non-DC elements, names no domain.
    if (domainDn.isEmpty() || dnsName.isEmpty())
        return kErrorNoSuchDomain;
    primary.dnsDomainName = dnsName;
    if (!netbiosName.isEmpty())
        primary.netbiosDomainName = netbiosName;
    return 0;
}

} // namespace lumeran::platform::ldapcommon
