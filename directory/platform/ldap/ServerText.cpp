#include "directory/platform/ldap/ServerText.h"

#include <QStringList>

#ifdef _WIN32
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#endif

namespace lumeran::platform::ldapcommon {

namespace {

bool IsAsciiAlnum(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

// Letters, digits, "-" and "_" in dot-separated labels; a final dot is allowed.
bool IsHostName(const QString& host)
{
    if (host.isEmpty() || host.startsWith(u'.') || host.contains(QStringLiteral("..")))
        return false;
    for (const QChar c : host) {
        if (!IsAsciiAlnum(c) && c != u'-' && c != u'_' && c != u'.')
            return false;
    }
    return !host.startsWith(u'-');
}

bool IsIpv6Literal(const QString& text)
{
    const QString address = text.section(u'%', 0, 0); // a zone ("%eth0") is not part of it
    in6_addr parsed{};
    return !address.isEmpty() && inet_pton(AF_INET6, address.toLatin1().constData(), &parsed) == 1;
}

bool IsPort(const QString& text)
{
    bool ok = false;
    const int port = text.toInt(&ok, 10);
    return ok && !text.startsWith(u'+') && port >= 1 && port <= 65535;
}

// A host as a URI writes it ("[::1]" for an IPv6 literal), and whether it names a port.
struct HostPort {
    QString host;
    bool hasPort = false;
};

std::optional<HostPort> ParseHostPort(const QString& text)
{
    if (text.startsWith(u'[')) {
        const qsizetype close = text.indexOf(u']');
        if (close < 0 || !IsIpv6Literal(text.mid(1, close - 1)))
            return std::nullopt;
        const QString rest = text.mid(close + 1);
        if (rest.isEmpty())
            return HostPort{text, false};
        if (rest.startsWith(u':') && IsPort(rest.mid(1)))
            return HostPort{text, true};
        return std::nullopt;
    }
    if (text.count(u':') > 1) // an IPv6 literal without brackets names no port
        return IsIpv6Literal(text) ? std::optional(HostPort{u'[' + text + u']', false}) : std::nullopt;
    const qsizetype colon = text.indexOf(u':');
    const QString host = colon < 0 ? text : text.left(colon);
    if (!IsHostName(host) || (colon >= 0 && !IsPort(text.mid(colon + 1))))
        return std::nullopt;
    return HostPort{text, colon >= 0};
}

// "ldap://host[:port][/]", "ldaps://...", "ldapi://%2Fpath%2Fsocket[/]"; the host may
// be empty (the client's default). A DN, attributes or any other part is refused.
bool IsLdapUri(const QString& text)
{
    const qsizetype separator = text.indexOf(QStringLiteral("://"));
    if (separator < 0)
        return false;
    const QString scheme = text.left(separator).toLower();
    QString rest = text.mid(separator + 3);
    if (rest.endsWith(u'/'))
        rest.chop(1);
    if (scheme == QStringLiteral("ldapi")) {
        for (const QChar c : rest) {
            if (!IsAsciiAlnum(c) && c != u'%' && c != u'.' && c != u'-' && c != u'_')
                return false;
        }
        return true;
    }
    if (scheme != QStringLiteral("ldap") && scheme != QStringLiteral("ldaps"))
        return false;
    return rest.isEmpty() || ParseHostPort(rest).has_value();
}

// Empty, or an attribute type (a name or an OID) and "=": what a DN starts with.
bool CanStartADn(QStringView text)
{
    if (text.isEmpty())
        return true;
    const qsizetype equals = text.indexOf(u'=');
    if (equals <= 0)
        return false;
    const QStringView type = text.left(equals);
    const bool oid = type.at(0).isDigit();
    for (const QChar c : type) {
        const bool fits = oid ? (c.isDigit() || c == u'.') : (IsAsciiAlnum(c) || c == u'-');
        if (!fits || c.unicode() > 0x7F)
            return false;
    }
    return oid || type.at(0) != u'-';
}

} // namespace

std::optional<QByteArray> LdapUriFor(const QString& serverText, quint32 port)
{
    QStringList uris;
    for (const QString& item : serverText.split(u' ', Qt::SkipEmptyParts)) {
        if (item.contains(QStringLiteral("://"))) {
            if (!IsLdapUri(item))
                return std::nullopt;
            uris << item;
            continue;
        }
        const std::optional<HostPort> host = ParseHostPort(item);
        if (!host)
            return std::nullopt;
        uris << QStringLiteral("ldap://") + host->host + (host->hasPort ? QString() : u':' + QString::number(port));
    }
    if (uris.isEmpty() && !serverText.isEmpty())
        return std::nullopt; // spaces alone name no server
    return uris.join(u' ').toUtf8();
}

QByteArray UrisWithPorts(const QByteArray& uriList)
{
    QStringList named;
    for (QString uri : QString::fromUtf8(uriList).split(u' ', Qt::SkipEmptyParts)) {
        if (uri.endsWith(u'/'))
            uri.chop(1);
        const qsizetype separator = uri.indexOf(QStringLiteral("://"));
        const QString scheme = uri.left(separator).toLower();
        const QString host = uri.mid(separator + 3);
        const std::optional<HostPort> parsed = host.isEmpty() ? std::nullopt : ParseHostPort(host);
        if (parsed && !parsed->hasPort && (scheme == QStringLiteral("ldap") || scheme == QStringLiteral("ldaps")))
            uri += scheme == QStringLiteral("ldaps") ? QStringLiteral(":636") : QStringLiteral(":389");
        named << uri;
    }
    return named.join(u' ').toUtf8();
}

bool SplitObjectPath(const QString& afterProvider, QString& server, QString& dn)
{
    return SplitObjectPath(afterProvider, server, dn,
                           [](const QString& text) { return LdapUriFor(text, 389).has_value(); });
}

bool SplitObjectPath(QStringView afterProvider, QString& server, QString& dn,
                     const std::function<bool(const QString&)>& namesServer)
{
    server.clear();
    dn.clear();
    // The first "/" that ends an accepted server text and starts something a DN can
    // start with; so "localhost/x" followed by a DN is no server "localhost" with a DN
    // "x/CN=...", and the slashes of a URI stay with it.
    for (qsizetype slash = afterProvider.indexOf(u'/'); slash >= 0; slash = afterProvider.indexOf(u'/', slash + 1)) {
        if (!CanStartADn(afterProvider.mid(slash + 1)))
            continue;
        QString candidate = afterProvider.left(slash).toString();
        if (!namesServer(candidate))
            continue;
        server = std::move(candidate);
        dn = afterProvider.mid(slash + 1).toString();
        return true;
    }
    const QString whole = afterProvider.toString();
    if (!namesServer(whole))
        return false;
    server = whole;
    return true;
}

} // namespace lumeran::platform::ldapcommon
