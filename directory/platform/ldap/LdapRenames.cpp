#include "directory/platform/ldap/LdapRenames.h"

#include "directory/platform/LdapClient.h"
#include "directory/platform/ldap/ConnectionPool.h"
#include "directory/platform/ldap/SearchStore.h"
#include "directory/platform/ldap/ServerText.h"
#include "directory/platform/ldap/StatusCodes.h"
#include "text/Fields.h"

namespace lumeran::platform::ldapcommon {

namespace {

// A connection that answered this recently is taken to be alive; one idle for longer
// may have been closed by its server, and a rename sent on it would be lost unanswered.
constexpr qint64 kAliveMilliseconds = 5000;

} // namespace

LdapRenames::LdapRenames(LdapObjects::Shared& layer)
    : layer_(layer)
{
}

HRESULT LdapRenames::send(const QString& containerPath, const QString& sourcePath, const QString& newName)
{
    QString server;
    QString containerDn;
    QString sourceServer;
    QString sourceDn;
    if (!ParseAdsPath(containerPath, server, containerDn) || !ParseAdsPath(sourcePath, sourceServer, sourceDn))
        return kEAdsBadPathname;
    const std::optional<QByteArray> uri = LdapUriFor(server, kDefaultLdapPort);
    if (!uri)
        return kEAdsBadPathname;

    // Nothing in flight and no recent answer: the container is read first, as a bind
    // of it would, which also replaces a connection the server has closed.
    const bool alive = !inFlight_.empty() || !reads_.empty()
        || (lastAnswer_.isValid() && !lastAnswer_.hasExpired(kAliveMilliseconds)
            && layer_.pool.keptConnection(*uri) != 0);
    if (!alive) {
        if (const quint32 rc = ProbeEntry(layer_.pool, *uri, containerDn); rc != kLdapSuccess)
            return BindFailure(layer_.pool.wire(), rc);
        lastAnswer_.start();
    }

    const QByteArray source = sourceDn.toUtf8();
    const QByteArray rdn = newName.toUtf8();
    const QByteArray container = containerDn.toUtf8();
    // Into the object's own parent it is a plain rename, which the server handles
    // faster than a move; the old RDN is deleted, as Active Directory requires.
    const bool staysInPlace = GetParentDN(sourceDn, 1) == containerDn;
    layer_.recentObject.forget();
    layer_.store.forget(*uri);
    int messageId = -1;
    const quint32 rc = layer_.pool.run(
        *uri,
        [&](WireSession* session) {
            return layer_.pool.wire().sendRename(session, source, rdn, staysInPlace ? nullptr : &container, messageId);
        },
        ConnectionPool::Retry::Never);
    if (rc != kLdapSuccess)
        return BindFailure(layer_.pool.wire(), rc);
    inFlight_.push_back({*uri, layer_.pool.keptConnection(*uri), messageId});
    return kSOk;
}

HRESULT LdapRenames::next()
{
    const InFlight sent = inFlight_.front();
    inFlight_.pop_front();
    // Sent on a connection since dropped: its answer will never come.
    if (layer_.pool.keptConnection(sent.uri) != sent.connection)
        return HresultForLdapCode(kLdapTimeout);
    bool answered = false;
    const quint32 rc = layer_.pool.run(
        sent.uri,
        [&](WireSession* session) {
            const quint32 code = layer_.pool.wire().renameResult(session, sent.messageId, answered);
            // Unanswered: the pool drops the connection, and every rename still in
            // flight on it is uncertain.
            return answered ? code : kLdapTimeout;
        },
        ConnectionPool::Retry::Never);
    if (!answered)
        return HresultForLdapCode(kLdapTimeout);
    lastAnswer_.start();
    return HresultForLdapCode(rc);
}

HRESULT LdapRenames::sendRead(const QString& path, const QString& attribute)
{
    QString server;
    QString dn;
    if (path.contains(QChar(u'\0')) || !ParseAdsPath(path, server, dn))
        return kEAdsBadPathname;
    const std::optional<QByteArray> uri = LdapUriFor(server, kDefaultLdapPort);
    if (!uri)
        return kEAdsBadPathname;
    ReadInFlight read{{*uri, 0, -1}, dn, attribute.toUtf8()};
    const WireSearch request = BaseRead(dn, {read.attribute});
    // A read may go again on a new connection when the kept one was dropped, as a bind would.
    const quint32 rc = layer_.pool.run(*uri, [&](WireSession* session) {
        return layer_.pool.wire().sendSearch(session, request, read.sent.messageId);
    });
    if (rc != kLdapSuccess)
        return BindFailure(layer_.pool.wire(), rc);
    read.sent.connection = layer_.pool.keptConnection(*uri);
    reads_.push_back(std::move(read));
    return kSOk;
}

HRESULT LdapRenames::nextRead(QVariant& value)
{
    value.clear();
    const ReadInFlight read = std::move(reads_.front());
    reads_.pop_front();
    const QByteArrayList requested{read.attribute};
    BaseReadAnswer answer(requested);
    AttributeValues values;
    bool answered = false;
    quint32 rc = kLdapServerDown;
    if (layer_.pool.keptConnection(read.sent.uri) == read.sent.connection) {
        rc = layer_.pool.run(
            read.sent.uri,
            [&](WireSession* session) {
                const quint32 code =
                    layer_.pool.wire().searchResult(session, read.sent.messageId, answer.visitor(), answered);
                return answered ? answer.finish(code) : code;
            },
            ConnectionPool::Retry::Never);
    }
    if (answered) {
        lastAnswer_.start();
        values = answer.values();
    } else if (rc == kLdapTimeout) {
        // No answer in time: the server is taken as not answering, as for any read.
        rc = kLdapServerDown;
    } else {
        // The connection was lost, or dropped, before the answer: read again, on a new one.
        rc = ReadEntry(layer_.pool, read.sent.uri, read.dn, requested, &values);
    }
    if (rc != kLdapSuccess)
        return BindFailure(layer_.pool.wire(), rc);
    value = values.value(QString::fromUtf8(read.attribute).toLower());
    return value.isValid() ? kSOk : kEAdsPropertyNotFound;
}

void LdapRenames::dropRead()
{
    const ReadInFlight read = std::move(reads_.front());
    reads_.pop_front();
    if (layer_.pool.keptConnection(read.sent.uri) != read.sent.connection)
        return;
    bool answered = false;
    layer_.pool.run(
        read.sent.uri,
        [&](WireSession* session) {
            return layer_.pool.wire().searchResult(
                session, read.sent.messageId, [](const QByteArray&, const WireEntry&) {}, answered);
        },
        ConnectionPool::Retry::Never);
}

} // namespace lumeran::platform::ldapcommon
