#include "directory/platform/linux/OpenLdapObjects.h"

#include "directory/platform/linux/AskedAttributes.h"
#include "directory/platform/linux/AttributeValues.h"
#include "directory/platform/linux/ConnectionPool.h"
#include "directory/platform/linux/KerberosReason.h"
#include "directory/platform/linux/LdapConnection.h"
#include "directory/platform/linux/SearchStore.h"
#include "directory/platform/linux/ServerText.h"
#include "directory/platform/linux/StatusCodes.h"
#include "text/Fields.h"

#include <QList>

#include <vector>

namespace lumeran::platform::linuxos {

namespace {

constexpr quint32 kDefaultLdapPort = 389;

QVariant EntryValues(LDAP* ld, LDAPMessage* entry, const char* attribute)
{
    const BerValues values(ldap_get_values_len(ld, entry, attribute));
    QList<QByteArrayView> views;
    for (int i = 0, count = values ? ldap_count_values_len(values.get()) : 0; i < count; ++i)
        views << QByteArrayView(values.get()[i]->bv_val, qsizetype(values.get()[i]->bv_len));
    return ValuesOf(views);
}

const QByteArrayList kNoAttributes{QByteArrayLiteral(LDAP_NO_ATTRS)};

// A base read of the object; every attribute the server returns goes into values,
// and every one asked for by name that it does not return is marked absent.
int ReadEntry(ConnectionPool& pool, const QByteArray& uri, const QString& dn, const QByteArrayList& requested,
              AttributeValues* values)
{
    const QByteArray base = dn.toUtf8();
    return pool.run(uri, [&](LDAP* ld) {
        std::vector<char*> attributes = AttributeList(requested);
        LDAPMessage* raw = nullptr;
        const int rc = ldap_search_ext_s(ld, base.constData(), LDAP_SCOPE_BASE, "(objectClass=*)",
                                         attributes.data(), 0, nullptr, nullptr, nullptr, 1, &raw);
        const LdapMessageHandle message(raw);
        if (rc != LDAP_SUCCESS)
            return rc;
        LDAPMessage* entry = ldap_first_entry(ld, message.get());
        if (!entry)
            return LDAP_NO_SUCH_OBJECT; // present but not visible to this user
        if (values) {
            for (const QByteArray& name : requested) {
                if (name != "*" && name != LDAP_NO_ATTRS)
                    values->insert(QString::fromUtf8(name).toLower(), QVariant());
            }
            BerElement* rawBer = nullptr;
            char* a = ldap_first_attribute(ld, entry, &rawBer);
            const BerElementHandle ber(rawBer);
            for (; a; a = ldap_next_attribute(ld, entry, ber.get())) {
                const LdapText name(a);
                values->insert(QString::fromUtf8(a).toLower(), EntryValues(ld, entry, a));
            }
        }
        return LDAP_SUCCESS;
    });
}

// Binds through the recent bind when it serves, else with a base read of the path.
int BindEntry(ConnectionPool& pool, const QString& identity, RecentBind& recent, const QByteArray& uri,
              const QString& dn, const QByteArrayList& requested, AttributeValues& values)
{
    if (recent.take(uri, dn, identity, values))
        return LDAP_SUCCESS;
    const int rc = ReadEntry(pool, uri, dn, requested, &values);
    if (rc == LDAP_SUCCESS)
        recent.keep(uri, dn, identity, values);
    else
        recent.forget();
    return rc;
}

// A bind that failed in the client before the server answered may be the user's
// Kerberos ticket (none, expired): that reason is worth more than "local error".
HRESULT BindFailure(int rc)
{
    if (rc == LDAP_LOCAL_ERROR || rc == LDAP_AUTH_UNKNOWN) {
        if (const HRESULT reason = KerberosFailureReason(QString()); reason != 0)
            return reason;
    }
    return HresultForLdapCode(ToWindowsLdapCode(rc));
}

class LdapObject final : public DirectoryObject {
public:
    // fromStore: the search store holds the object's values; values: what the bind read.
    LdapObject(OpenLdapObjects::Shared& layer, QByteArray uri, QString dn, QString identity, bool fromStore,
               AttributeValues values)
        : layer_(layer), uri_(std::move(uri)), dn_(std::move(dn)), identity_(std::move(identity)),
          fromStore_(fromStore), values_(std::move(values))
    {
    }

    HRESULT get(const QString& attribute, QVariant& value) override
    {
        value.clear();
        const QString key = attribute.toLower();
        layer_.asked.add(key);
        if (!values_.contains(key) && fromStore_) {
            QVariant stored;
            if (layer_.store.take(uri_, identity_, dn_, key, stored))
                values_.insert(key, stored);
        }
        if (!values_.contains(key)) {
            // Not read at the bind: one more read names it (also for the attributes a
            // server only returns when asked by name).
            AttributeValues asked;
            const int rc = ReadEntry(layer_.pool, uri_, dn_, {attribute.toUtf8()}, &asked);
            if (rc != LDAP_SUCCESS)
                return HresultForLdapCode(ToWindowsLdapCode(rc));
            values_.insert(key, asked.value(key));
        }
        value = values_.value(key);
        return value.isValid() ? kSOk : kEAdsPropertyNotFound;
    }

    HRESULT moveHere(const QString& sourcePath, const QString& newName,
                     std::unique_ptr<DirectoryObject>& moved) override
    {
        moved.reset();
        // Text after a NUL would be lost on the way to the server, which would then act
        // on the object the text before it names.
        if (sourcePath.contains(QChar(u'\0')) || newName.contains(QChar(u'\0')))
            return kEAdsBadPathname;
        QString sourceServer;
        QString sourceDn;
        if (!ParseAdsPath(sourcePath, sourceServer, sourceDn))
            return kEAdsBadPathname;
        const QByteArray source = sourceDn.toUtf8();
        const QByteArray rdn = newName.toUtf8();
        // Into the object's own parent it is a plain rename, which the server handles
        // faster than a move; the old RDN is deleted, as Active Directory requires.
        const bool staysInPlace = GetParentDN(sourceDn, 1) == dn_;
        const QByteArray container = dn_.toUtf8();
        layer_.recentObject.forget();
        layer_.store.forget(uri_);
        const int rc = layer_.pool.run(
            uri_,
            [&](LDAP* ld) {
                return ldap_rename_s(ld, source.constData(), rdn.constData(),
                                     staysInPlace ? nullptr : container.constData(), 1, nullptr, nullptr);
            },
            ConnectionPool::Retry::Never);
        if (rc != LDAP_SUCCESS)
            return HresultForLdapCode(ToWindowsLdapCode(rc));
        moved = std::make_unique<LdapObject>(layer_, uri_, newName + u',' + dn_, identity_, false, AttributeValues{});
        return kSOk;
    }

private:
    OpenLdapObjects::Shared& layer_;
    QByteArray uri_;
    QString dn_;
    QString identity_;
    bool fromStore_;
    AttributeValues values_;
};

} // namespace

OpenLdapObjects::OpenLdapObjects(ConnectionPool& pool, KerberosIdentity& identity, AskedAttributes& asked,
                                 SearchStore& store)
    : identity_(identity), shared_{pool, asked, store, {}, {}}
{
}

bool ParseAdsPath(const QString& path, QString& server, QString& dn)
{
    static const QString prefix = QStringLiteral("LDAP://");
    if (!path.startsWith(prefix)) // the provider name is case-sensitive
        return false;
    return SplitObjectPath(path.mid(prefix.size()), server, dn);
}

HRESULT OpenLdapObjects::getObject(const char16_t* path, ObjectInterface iid, std::unique_ptr<DirectoryObject>& object)
{
    object.reset();
    QString server;
    QString dn;
    if (!path || !ParseAdsPath(QString::fromUtf16(path), server, dn))
        return kEAdsBadPathname;
    const std::optional<QByteArray> serverUri = LdapUriFor(server, kDefaultLdapPort);
    if (!serverUri)
        return kEAdsBadPathname;
    const QByteArray& uri = *serverUri;
    QString identity = identity_.currentPrincipal();
    // Reading binds with the attributes readers ask for, unless the last search found
    // the object; a container only has to exist and be visible.
    const bool reading = iid == ObjectInterface::IADs;
    if (reading && shared_.store.holds(uri, identity, dn)) {
        object = std::make_unique<LdapObject>(shared_, uri, dn, std::move(identity), true, AttributeValues{});
        return kSOk;
    }
    AttributeValues values;
    const int rc = reading
        ? BindEntry(shared_.pool, identity, shared_.recentObject, uri, dn, shared_.asked.forRead(), values)
        : BindEntry(shared_.pool, identity, shared_.recentContainer, uri, dn, kNoAttributes, values);
    if (rc != LDAP_SUCCESS)
        return BindFailure(rc);
    object = std::make_unique<LdapObject>(shared_, uri, dn, std::move(identity), false, std::move(values));
    return kSOk;
}

void OpenLdapObjects::expectReads(const QStringList& attributes)
{
    for (const QString& attribute : attributes)
        shared_.asked.add(attribute.toLower());
}

} // namespace lumeran::platform::linuxos
