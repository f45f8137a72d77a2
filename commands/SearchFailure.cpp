#include "commands/SearchFailure.h"

#include "directory/ObjectAccess.h"
#include "directory/SearchSession.h"

#include <QCoreApplication>

namespace lumeran {

namespace {

QString Hex(quint32 code, int digits)
{
    return QString::number(code, 16).toUpper().rightJustified(digits, u'0');
}

// A system message as a clause: without its final full stop.
QString Clause(QString message)
{
    while (message.endsWith(u'.') || message.endsWith(u' '))
        message.chop(1);
    return message;
}

QString ServerName(const SearchFailure& f)
{
    return f.server.isEmpty() ? QCoreApplication::translate("SearchFailure", "the default server") : f.server;
}

QString SessionPart(const SearchFailure& f)
{
    // A server text may name its own port, or TLS and its port: then the message names
    // what was tried, not the port field.
    const QString port = QString::number(f.port);
    const bool asTyped = f.tried.isEmpty() || f.tried == QStringLiteral("ldap://%1:%2").arg(f.server, port);
    const QString where = asTyped
        ? QCoreApplication::translate("SearchFailure", "Search on %1 port %2").arg(ServerName(f), port)
        : QCoreApplication::translate("SearchFailure", "Search on %1").arg(f.tried);
    if (f.status == 1)
        return QCoreApplication::translate(
                   "SearchFailure",
                   "%1 not made: the server is neither a host name, an address, host:port nor an LDAP URI.")
            .arg(where);
    const quint32 code = f.status != 0 ? quint32(f.status) : f.searchCode;
    if (code == 0)
        return {};
    return QCoreApplication::translate("SearchFailure", "%1 failed: LDAP code 0x%2, %3.")
        .arg(where, Hex(code, 2), Clause(GetLdapMessage(code)));
}

// The reads name the server by its text alone: its own port, else the LDAP port.
QString ReadPart(const SearchFailure& f)
{
    if (f.unreadObjects == 0)
        return {};
    return QCoreApplication::translate("SearchFailure",
                                       "%n of %1 objects could not be read from %2 and are left out: code 0x%3, %4.",
                                       nullptr, f.unreadObjects)
        .arg(QString::number(f.objects), ServerName(f), Hex(quint32(f.readStatus), 8),
             Clause(GetSystemMessage(quint32(f.readStatus))));
}

// The way out of a Kerberos reason or a refused certificate, whichever step reported it.
QString ReasonPart(const SearchFailure& f)
{
    for (const platform::HRESULT reason : {platform::HRESULT(f.extendedError), f.readStatus}) {
        switch (reason) {
        case platform::kSecENoCredentials:
            return QCoreApplication::translate("SearchFailure", "You have no Kerberos ticket: run kinit.");
        case platform::kSecEContextExpired:
            return QCoreApplication::translate("SearchFailure", "Your Kerberos ticket has expired: run kinit.");
        case platform::kSecETargetUnknown:
            return QCoreApplication::translate(
                "SearchFailure",
                "The domain knows no Kerberos principal for this server name: give the server's full DNS name.");
        case platform::kSecEUntrustedRoot:
            return QCoreApplication::translate(
                "SearchFailure",
                "The server's certificate is not trusted, so the TLS connection was refused: this computer must trust "
                "the authority that issued it, and the server must be named as its certificate names it.");
        default:
            break;
        }
    }
    return {};
}

} // namespace

QString SearchFailureLine(const SearchFailure& failure)
{
    if (!failure.failed())
        return {};
    QStringList parts;
    for (const QString& part : {SessionPart(failure), ReadPart(failure), ReasonPart(failure)}) {
        if (!part.isEmpty())
            parts << part;
    }
    // A ";" would make the line look like a record line to the rename pass.
    return parts.join(u' ').replace(u';', u',');
}

} // namespace lumeran
