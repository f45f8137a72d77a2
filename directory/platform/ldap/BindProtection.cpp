#include "directory/platform/ldap/BindProtection.h"

#include <QByteArrayList>

namespace lumeran::platform::ldapcommon {

namespace {

std::optional<Transport> TransportOf(const QByteArray& uri)
{
    const QByteArray scheme = uri.left(uri.indexOf("://")).toLower();
    if (scheme == "ldap")
        return Transport::Plain;
    if (scheme == "ldaps")
        return Transport::Tls;
    if (scheme == "ldapi")
        return Transport::LocalSocket;
    return std::nullopt;
}

} // namespace

std::optional<BindProtection> BindProtectionFor(const QByteArray& uriList)
{
    std::optional<Transport> transport;
    for (const QByteArray& uri : uriList.split(' ')) {
        if (uri.isEmpty())
            continue;
        const std::optional<Transport> own = TransportOf(uri);
        if (!own || (transport && *transport != *own))
            return std::nullopt;
        transport = own;
    }
    switch (transport.value_or(Transport::Plain)) {
    case Transport::Plain:
        return BindProtection{Transport::Plain, BindMechanism::CurrentUser, true, false};
    case Transport::Tls:
        return BindProtection{Transport::Tls, BindMechanism::CurrentUser, false, true};
    case Transport::LocalSocket:
        return BindProtection{Transport::LocalSocket, BindMechanism::External, false, false};
    }
    return std::nullopt;
}

} // namespace lumeran::platform::ldapcommon
