#include "directory/platform/ldap/LdapObjects.h"
#include "directory/platform/ldap/LdapRenames.h"

#include "directory/platform/ldap/AskedAttributes.h"
#include "directory/platform/ldap/AttributeValues.h"
#include "directory/platform/ldap/ConnectionPool.h"
#include "directory/platform/LdapClient.h"
#include "directory/platform/ldap/SearchStore.h"
#include "directory/platform/ldap/ServerText.h"
#include "directory/platform/ldap/StatusCodes.h"
#include "text/Fields.h"

#include <QList>

#include <vector>

namespace lumeran::platform::ldapcommon {

namespace {

// Case-sensitive, as the provider name is.
constexpr QStringView kProvider = u"LDAP://";

} // namespace

quint32 ReadEntry(ConnectionPool& pool, const QByteArray& uri, const QString& dn, const QByteArrayList& requested,
                  AttributeValues* values)
{
    const WireSearch request = BaseRead(dn, requested);
    return pool.run(uri, [&](WireSession* session) {
        BaseReadAnswer read(requested);
        QByteArray noPaging;
        bool answered = false;
        const quint32 rc = read.finish(pool.wire().search(session, request, noPaging, read.visitor(), answered));
        if (rc == kLdapSuccess && values)
            values->insert(read.values());
        return rc;
    });
}

namespace {

// Binds through the recent bind when it serves, else with a base read of the path.
quint32 BindEntry(ConnectionPool& pool, const QString& identity, RecentBind& recent, const QByteArray& uri,
                  const QString& dn, const QByteArrayList& requested, AttributeValues& values)
{
    if (recent.take(uri, dn, identity, values))
        return kLdapSuccess;
    const quint32 rc = ReadEntry(pool, uri, dn, requested, &values);
    if (rc == kLdapSuccess)
        recent.keep(uri, dn, identity, values);
    else
        recent.forget();
    return rc;
}

class LdapObject final : public DirectoryObject {
public:
    // storeKey: the object's DN in UTF-8 when the search store holds its values; values:
    // what the bind read.
    LdapObject(LdapObjects::Shared& layer, QByteArray uri, QString dn, QString identity,
               std::optional<QByteArray> storeKey, AttributeValues values)
        : layer_(layer), uri_(std::move(uri)), dn_(std::move(dn)), identity_(std::move(identity)),
          storeKey_(std::move(storeKey)), values_(std::move(values))
    {
    }

    HRESULT get(const QString& attribute, QVariant& value) override
    {
        value.clear();
        const QString key = attribute.toLower();
        layer_.asked.add(key);
        // Values from the store stay there until each of the object's has been read once.
        if (const auto found = values_.constFind(key); found != values_.cend()) {
            value = *found;
        } else if (!storeKey_ || !layer_.store.take(uri_, identity_, *storeKey_, key, value)) {
            // Not read at the bind: one more read names it (also for the attributes a
            // server only returns when asked by name).
            AttributeValues asked;
            const quint32 rc = ReadEntry(layer_.pool, uri_, dn_, {attribute.toUtf8()}, &asked);
            if (rc != kLdapSuccess)
                return HresultForLdapCode(rc);
            value = *values_.insert(key, asked.value(key));
        }
        return value.isValid() ? kSOk : kEAdsPropertyNotFound;
    }

    HRESULT moveHere(const QString& sourcePath, const QString& newName,
                     std::unique_ptr<DirectoryObject>& moved) override
    {
        moved.reset();
        const std::optional<WireRename> rename = PrepareRename(layer_, uri_, dn_, sourcePath, newName);
        if (!rename)
            return kEAdsBadPathname;
        const quint32 rc = layer_.pool.run(
            uri_,
            [&](WireSession* session) {
                return layer_.pool.wire().rename(session, rename->dn, rename->newRdn, rename->parent());
            },
            ConnectionPool::Retry::Never);
        if (rc != kLdapSuccess)
            return rc == kLdapTimeout ? HresultForLdapCode(rc) : BindFailure(layer_.pool, uri_, rc);
        moved = std::make_unique<LdapObject>(layer_, uri_, newName + u',' + dn_, identity_, std::nullopt,
                                             AttributeValues{});
        return kSOk;
    }

private:
    LdapObjects::Shared& layer_;
    QByteArray uri_;
    QString dn_;
    QString identity_;
    std::optional<QByteArray> storeKey_;
    AttributeValues values_;
};

} // namespace

WireSearch BaseRead(const QString& dn, const QByteArrayList& requested)
{
    WireSearch request;
    request.base = dn.toUtf8();
    request.scope = kScopeBase;
    request.filter = QByteArrayLiteral("(objectClass=*)");
    request.attributes = requested;
    request.sizeLimit = 1;
    return request;
}

BaseReadAnswer::BaseReadAnswer(QByteArrayList requested)
    : requested_(std::move(requested))
{
}

EntryVisitor BaseReadAnswer::visitor()
{
    return [this](const QByteArray&, const WireEntry& entry) {
        if (found_)
            return;
        found_ = true;
        for (const QByteArray& name : requested_) {
            if (name != "*" && name != kNoAttributes)
                values_.insert(QString::fromUtf8(name).toLower(), QVariant());
        }
        entry.forEachAttribute([&](const QByteArray& name, const QList<QByteArrayView>& entryValues) {
            values_.insert(QString::fromUtf8(name).toLower(), ValuesOf(entryValues));
        });
    };
}

quint32 BaseReadAnswer::finish(quint32 rc) const
{
    if (rc != kLdapSuccess)
        return rc;
    return found_ ? kLdapSuccess : kLdapNoSuchObject; // present but not visible to this user
}

std::optional<WireRename> PrepareRename(LdapObjects::Shared& layer, const QByteArray& uri, const QString& containerDn,
                                        const QString& sourcePath, const QString& newName)
{
    QString sourceServer;
    QString sourceDn;
    if (sourcePath.contains(QChar(u'\0')) || newName.contains(QChar(u'\0')) || containerDn.contains(QChar(u'\0'))
        || !ParseAdsPath(sourcePath, sourceServer, sourceDn))
        return std::nullopt;
    WireRename rename{sourceDn.toUtf8(), newName.toUtf8(), std::nullopt};
    // Into the object's own parent it is a plain rename, which the server handles faster
    // than a move; the old RDN is deleted, as Active Directory requires.
    if (GetParentDN(sourceDn, 1) != containerDn)
        rename.newParent = containerDn.toUtf8();
    layer.recentObject.forget();
    layer.store.forget(uri);
    return rename;
}

// A bind that failed in the client before the server answered may be the user's
// own credentials (no ticket, expired), or TLS that refused the server's certificate:
// either reason is worth more than "local error" or "not reachable".
HRESULT BindFailure(ConnectionPool& pool, const QByteArray& uri, quint32 rc)
{
    if (const HRESULT refusal = pool.refusal(uri); refusal != 0 && rc != kLdapSuccess)
        return refusal;
    if (rc == kLdapLocalError || rc == kLdapAuthUnknown) {
        if (const HRESULT reason = pool.wire().bindFailureReason(rc); reason != 0)
            return reason;
    }
    return HresultForLdapCode(rc);
}

quint32 ProbeEntry(ConnectionPool& pool, const QByteArray& uri, const QString& dn)
{
    return ReadEntry(pool, uri, dn, {kNoAttributes}, nullptr);
}

LdapObjects::LdapObjects(ConnectionPool& pool, AskedAttributes& asked, SearchStore& store)
    : shared_{pool, asked, store, {}, {}}
{
}

bool ParseAdsPath(const QString& path, QString& server, QString& dn)
{
    return path.startsWith(kProvider) && SplitObjectPath(path.mid(kProvider.size()), server, dn);
}

bool ParseAdsPath(const QString& path, QString& server, QString& dn,
                  const std::function<bool(const QString&)>& namesServer)
{
    return path.startsWith(kProvider)
        && SplitObjectPath(QStringView(path).mid(kProvider.size()), server, dn, namesServer);
}

HRESULT LdapObjects::getObject(const char16_t* path, ObjectInterface iid, std::unique_ptr<DirectoryObject>& object)
{
    object.reset();
    QString server;
    QString dn;
    if (!path || !serverUris_.parseAdsPath(QString::fromUtf16(path), server, dn))
        return kEAdsBadPathname;
    const std::optional<QByteArray> serverUri = serverUris_.uriFor(server);
    if (!serverUri)
        return kEAdsBadPathname;
    const QByteArray& uri = *serverUri;
    QString identity = shared_.pool.wire().currentIdentity();
    // Reading binds with the attributes readers ask for, unless the last search found
    // the object; a container only has to exist and be visible.
    const bool reading = iid == ObjectInterface::IADs;
    if (reading) {
        if (QByteArray key = dn.toUtf8(); shared_.store.holds(uri, identity, key)) {
            object = std::make_unique<LdapObject>(shared_, uri, dn, std::move(identity), std::move(key),
                                                  AttributeValues{});
            return kSOk;
        }
    }
    AttributeValues values;
    const quint32 rc = reading
        ? BindEntry(shared_.pool, identity, shared_.recentObject, uri, dn, shared_.asked.forRead(), values)
        : BindEntry(shared_.pool, identity, shared_.recentContainer, uri, dn, {kNoAttributes}, values);
    if (rc != kLdapSuccess)
        return BindFailure(shared_.pool, uri, rc);
    object = std::make_unique<LdapObject>(shared_, uri, dn, std::move(identity), std::nullopt, std::move(values));
    return kSOk;
}

std::unique_ptr<RenameStream> LdapObjects::openRenameStream()
{
    return std::make_unique<LdapRenames>(shared_);
}

void LdapObjects::expectReads(const QStringList& attributes)
{
    for (const QString& attribute : attributes)
        shared_.asked.add(attribute.toLower());
}

} // namespace lumeran::platform::ldapcommon
