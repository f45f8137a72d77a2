#include "directory/platform/ldap/LdapRenames.h"

#include "directory/platform/LdapClient.h"
#include "directory/platform/ldap/ConnectionPool.h"
#include "directory/platform/ldap/AttributeValues.h"
#include "directory/platform/ldap/SearchStore.h"
#include "directory/platform/ldap/ServerText.h"
#include "directory/platform/ldap/StatusCodes.h"
#include "text/DistinguishedName.h"
#include "text/Fields.h"
#include "text/LdapFilter.h"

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
    if (!ParseAdsPath(containerPath, server, containerDn))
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
            return BindFailure(layer_.pool, *uri, rc);
        lastAnswer_.start();
    }

    const std::optional<WireRename> rename = PrepareRename(layer_, *uri, containerDn, sourcePath, newName);
    if (!rename)
        return kEAdsBadPathname;
    int messageId = -1;
    const quint32 rc = layer_.pool.run(
        *uri,
        [&](WireSession* session) {
            return layer_.pool.wire().sendRename(session, rename->dn, rename->newRdn, rename->parent(), messageId);
        },
        ConnectionPool::Retry::Never);
    if (rc != kLdapSuccess)
        return BindFailure(layer_.pool, *uri, rc);
    inFlight_.push_back({*uri, layer_.pool.keptConnection(*uri), messageId});
    return kSOk;
}

HRESULT LdapRenames::next()
{
    const InFlight sent = inFlight_.front();
    inFlight_.pop_front();
    // Sent on a connection since dropped: its answer will never come, for the reason a
    // rename or read on it found; else the connection was lost.
    if (layer_.pool.keptConnection(sent.uri) != sent.connection)
        return unanswered_.value(sent.connection, kConnectionLost);
    bool answered = false;
    quint32 unanswered = kLdapServerDown;
    const quint32 rc = layer_.pool.run(
        sent.uri,
        [&](WireSession* session) {
            const quint32 code = layer_.pool.wire().renameResult(session, sent.messageId, answered);
            // Unanswered: the pool drops the connection, and every rename still in
            // flight on it is uncertain.
            if (answered)
                return code;
            unanswered = code;
            return kLdapTimeout;
        },
        ConnectionPool::Retry::Never);
    if (!answered)
        return *unanswered_.insert(sent.connection, unanswered == kLdapTimeout ? kNoAnswerInTime : kConnectionLost);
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
    const QByteArray name = attribute.toUtf8();
    return sendReadRequest(*uri, BaseRead(dn, {name}), name, {dn});
}

HRESULT LdapRenames::sendReads(const QStringList& paths, const QString& attribute)
{
    if (paths.size() == 1)
        return sendRead(paths.front(), attribute);
    QString server;
    QStringList dns;
    QString parent;
    for (const QString& path : paths) {
        QString pathServer;
        QString dn;
        if (path.contains(QChar(u'\0')) || !ParseAdsPath(path, pathServer, dn))
            return kEAdsBadPathname;
        if (dns.isEmpty()) {
            server = pathServer;
            parent = GetParentDN(dn, 1);
        } else if (pathServer != server || GetParentDN(dn, 1) != parent) {
            return kEAdsBadPathname;
        }
        dns << dn;
    }
    const std::optional<QByteArray> uri = LdapUriFor(server, kDefaultLdapPort);
    if (!uri || parent.isEmpty())
        return kEAdsBadPathname;
    // The objects are asked for by their names among the container's children: one
    // request where each had its own. The server compares the names as names.
    WireSearch search;
    search.base = parent.toUtf8();
    search.scope = kScopeOneLevel;
    search.filter = "(|";
    for (const QString& dn : std::as_const(dns))
        search.filter += "(distinguishedName=" + EscapeFilterValue(dn) + ')';
    search.filter += ')';
    const QByteArray name = attribute.toUtf8();
    search.attributes = {name};
    return sendReadRequest(*uri, search, name, dns);
}

HRESULT LdapRenames::sendReadRequest(const QByteArray& uri, const WireSearch& search, const QByteArray& attribute,
                                     const QStringList& dns)
{
    auto request = std::make_shared<ReadRequest>();
    request->sent = {uri, 0, -1};
    request->attribute = attribute;
    request->ofOne = search.scope == kScopeBase;
    request->untaken = int(dns.size());
    // A read may go again on a new connection when the kept one was dropped, as a bind would.
    const quint32 rc = layer_.pool.run(uri, [&](WireSession* session) {
        return layer_.pool.wire().sendSearch(session, search, request->sent.messageId);
    });
    if (rc != kLdapSuccess)
        return BindFailure(layer_.pool, uri, rc);
    request->sent.connection = layer_.pool.keptConnection(uri);
    for (const QString& dn : dns)
        reads_.push_back({request, dn});
    return kSOk;
}

// Takes the answer to a read request, once, for all the reads it carries.
void LdapRenames::collect(ReadRequest& request)
{
    using State = ReadRequest::State;
    if (layer_.pool.keptConnection(request.sent.uri) != request.sent.connection) {
        request.state = State::Lost;
        return;
    }
    const QString attribute = QString::fromUtf8(request.attribute);
    BaseReadAnswer one({request.attribute});
    const EntryVisitor visitor = request.ofOne ? one.visitor() : [&](const QByteArray& dn, const WireEntry& entry) {
        QVariant value;
        entry.forEachAttribute([&](const QByteArray& name, const QList<QByteArrayView>& values) {
            if (QString::fromUtf8(name).compare(attribute, Qt::CaseInsensitive) == 0)
                value = ValuesOf(values);
        });
        request.found.insert(DnKey(QString::fromUtf8(dn)), value);
    };
    bool answered = false;
    const quint32 rc = layer_.pool.run(
        request.sent.uri,
        [&](WireSession* session) {
            const quint32 code = layer_.pool.wire().searchResult(session, request.sent.messageId, visitor, answered);
            return answered && request.ofOne ? one.finish(code) : code;
        },
        ConnectionPool::Retry::Never);
    if (answered) {
        lastAnswer_.start();
        request.state = State::Answered;
        request.code = rc;
        if (request.ofOne)
            request.ownValue = one.values().value(attribute.toLower());
    } else {
        // No answer in time: the server is taken as not answering, as for any read.
        // Otherwise the connection was lost, or dropped, before the answer.
        request.state = rc == kLdapTimeout ? State::OutOfTime : State::Lost;
        request.found.clear();
        unanswered_.insert(request.sent.connection, rc == kLdapTimeout ? kNoAnswerInTime : kConnectionLost);
    }
}

HRESULT LdapRenames::nextRead(QVariant& value)
{
    using State = ReadRequest::State;
    value.clear();
    const ReadInFlight read = std::move(reads_.front());
    reads_.pop_front();
    ReadRequest& request = *read.request;
    --request.untaken;
    if (request.state == State::Sent)
        collect(request);

    quint32 rc = kLdapSuccess;
    if (request.state == State::Answered && request.ofOne) {
        rc = request.code;
        value = request.ownValue;
    } else if (const auto found = request.found.constFind(DnKey(read.dn)); found != request.found.cend()) {
        value = *found;
    } else if (request.state == State::OutOfTime) {
        rc = kLdapServerDown;
    } else {
        // Read again on its own: on a new connection when the old one was lost, or for
        // the status of an object the container's search did not give (not there, not
        // visible, or named in a form the server does not write back).
        AttributeValues values;
        rc = ReadEntry(layer_.pool, request.sent.uri, read.dn, {request.attribute}, &values);
        value = values.value(QString::fromUtf8(request.attribute).toLower());
    }
    if (rc != kLdapSuccess)
        return BindFailure(layer_.pool, request.sent.uri, rc);
    return value.isValid() ? kSOk : kEAdsPropertyNotFound;
}

void LdapRenames::dropRead()
{
    const ReadInFlight read = std::move(reads_.front());
    reads_.pop_front();
    ReadRequest& request = *read.request;
    // The answer is waited for once the last of its reads is dropped: nothing more is
    // sent, and nothing is read again.
    if (--request.untaken > 0 || request.state != ReadRequest::State::Sent
        || layer_.pool.keptConnection(request.sent.uri) != request.sent.connection)
        return;
    bool answered = false;
    layer_.pool.run(
        request.sent.uri,
        [&](WireSession* session) {
            return layer_.pool.wire().searchResult(
                session, request.sent.messageId, [](const QByteArray&, const WireEntry&) {}, answered);
        },
        ConnectionPool::Retry::Never);
}

} // namespace lumeran::platform::ldapcommon
