// What a user may type as a directory server, and where it leads: host names and
// IPv4 addresses, IPv6 literals, each with or without ":port", several separated by
// spaces, or ldap://, ldaps:// and ldapi:// URIs. Anything else is refused before
// any connection is tried, so the search and the object reads never disagree on it.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace lumeran::platform::ldapcommon {

// The libldap URI list for the server text: "ldap://host:port" for each host that
// names no port of its own, each URI as it is. Empty for an empty text (the client
// configuration's default server); nothing when the text is refused.
std::optional<QByteArray> LdapUriFor(const QString& serverText, quint32 port);

// The URI list with the port each URI uses written out (ldap:// 389, ldaps:// 636 when
// it names none) and without a trailing "/": what a message says was tried.
QByteArray UrisWithPorts(const QByteArray& uriList);

// Splits what follows "LDAP://" in an object path into the server text and the DN:
// the server is the part before the first "/" that ends an accepted server text (a
// URI's own "//" and a trailing "/" belong to it). False when no prefix is accepted.
bool SplitObjectPath(const QString& afterProvider, QString& server, QString& dn);

// The same split, with namesServer telling which texts LdapUriFor accepts (for a caller
// that remembers its answers).
bool SplitObjectPath(QStringView afterProvider, QString& server, QString& dn,
                     const std::function<bool(const QString&)>& namesServer);

} // namespace lumeran::platform::ldapcommon
