#include "directory/platform/linux/OpenLdapObjects.h"

#include "directory/platform/linux/ConnectionPool.h"
#include "directory/platform/linux/KerberosReason.h"
#include "directory/platform/linux/ServerText.h"
#include "directory/platform/linux/StatusCodes.h"
#include "text/Fields.h"

#include <QElapsedTimer>
#include <QHash>

namespace lumeran::platform::linuxos {

namespace {

constexpr quint32 kDefaultLdapPort = 389;

// A value as the object layer types it: text when it is UTF-8, bytes otherwise.
QVariant ValueOf(const berval& value)
{
    const QByteArray bytes(value.bv_val, qsizetype(value.bv_len));
    QString text = QString::fromUtf8(bytes);
    if (text.toUtf8() != bytes)
        return bytes;
    return text;
}

QVariant ValuesOf(LDAP* ld, LDAPMessage* entry, const char* attribute)
{
    const BerValues values(ldap_get_values_len(ld, entry, attribute));
    const int count = values ? ldap_count_values_len(values.get()) : 0;
    if (count == 0)
        return {};
    if (count == 1)
        return ValueOf(*values.get()[0]);
    QVariantList all;
    for (int i = 0; i < count; ++i)
        all << ValueOf(*values.get()[i]);
    return all;
}

// Keyed by lower-case name; an invalid value marks an attribute asked for by name
// that the object does not have.
using AttributeValues = QHash<QString, QVariant>;

const QByteArrayList kAllAttributes{QByteArrayLiteral("*")};
const QByteArrayList kNoAttributes{QByteArrayLiteral(LDAP_NO_ATTRS)};

// A base read of the object; every attribute the server returns goes into values,
// and every one asked for by name that it does not return is marked absent.
int ReadEntry(ConnectionPool& pool, const QByteArray& uri, const QString& dn, const QByteArrayList& requested,
              AttributeValues* values)
{
    const QByteArray base = dn.toUtf8();
    return pool.run(uri, [&](LDAP* ld) {
        std::vector<char*> attributes;
        for (const QByteArray& name : requested)
            attributes.push_back(const_cast<char*>(name.constData()));
        attributes.push_back(nullptr);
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
                values->insert(QString::fromUtf8(a).toLower(), ValuesOf(ld, entry, a));
            }
        }
        return LDAP_SUCCESS;
    });
}

// What the last bind of a path read, so that the binds that come in a row for the
// same object (the search reads four attributes of each object, each through its own
// bind; a rename pass binds the same container for every object) cost one request
// instead of one each. Served only to binds of that same path by the same identity,
// for a moment; a change made through this layer forgets the object's entry. A
// container that vanished meanwhile still fails the rename with the same code.
class RecentBind {
public:
    bool take(const QByteArray& uri, const QString& dn, const QString& identity, AttributeValues& values) const
    {
        if (!age_.isValid() || age_.elapsed() > kFreshForMs || uri != uri_ || dn != dn_ || identity != identity_)
            return false;
        values = values_;
        return true;
    }

    void keep(const QByteArray& uri, const QString& dn, const QString& identity, const AttributeValues& values)
    {
        uri_ = uri;
        dn_ = dn;
        identity_ = identity;
        values_ = values;
        age_.start();
    }

    void forget() { age_.invalidate(); }

private:
    static constexpr qint64 kFreshForMs = 1000;
    QByteArray uri_;
    QString dn_;
    QString identity_;
    AttributeValues values_;
    QElapsedTimer age_;
};

// The attributes readers asked for lately. A bind for reading asks the server for
// these by name (every ordinary attribute until there are any): readers tend to read
// the same few attributes of many objects, and a read of a few named attributes costs
// the server less than one of them all. An attribute outside the list costs one
// more read, by name, and joins the list.
class AskedAttributes {
public:
    const QByteArrayList& forBind() const { return names_.isEmpty() ? kAllAttributes : names_; }

    bool contains(const QString& lowerName) const { return names_.contains(lowerName.toUtf8()); }

    void add(const QString& lowerName)
    {
        if (names_.size() >= kMostNames)
            names_.removeFirst();
        names_.append(lowerName.toUtf8());
    }

private:
    static constexpr qsizetype kMostNames = 32;
    QByteArrayList names_;
};

AskedAttributes& Asked()
{
    static AskedAttributes asked;
    return asked;
}

RecentBind& RecentObject()
{
    static RecentBind recent;
    return recent;
}

RecentBind& RecentContainer()
{
    static RecentBind recent;
    return recent;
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
    LdapObject(ConnectionPool& pool, QByteArray uri, QString dn, AttributeValues values)
        : pool_(pool), uri_(std::move(uri)), dn_(std::move(dn)), values_(std::move(values))
    {
    }

    HRESULT get(const QString& attribute, QVariant& value) override
    {
        value.clear();
        const QString key = attribute.toLower();
        if (!Asked().contains(key))
            Asked().add(key);
        if (!values_.contains(key)) {
            // Not read at the bind: one more read names it (also for the attributes a
            // server only returns when asked by name).
            AttributeValues asked;
            const int rc = ReadEntry(pool_, uri_, dn_, {attribute.toUtf8()}, &asked);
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
        RecentObject().forget();
        const int rc = pool_.run(
            uri_,
            [&](LDAP* ld) {
                return ldap_rename_s(ld, source.constData(), rdn.constData(),
                                     staysInPlace ? nullptr : container.constData(), 1, nullptr, nullptr);
            },
            ConnectionPool::Retry::Never);
        if (rc != LDAP_SUCCESS)
            return HresultForLdapCode(ToWindowsLdapCode(rc));
        moved = std::make_unique<LdapObject>(pool_, uri_, newName + u',' + dn_, AttributeValues{});
        return kSOk;
    }

private:
    ConnectionPool& pool_;
    QByteArray uri_;
    QString dn_;
    AttributeValues values_;
};

} // namespace

OpenLdapObjects::OpenLdapObjects(ConnectionPool& pool, KerberosIdentity& identity)
    : pool_(pool), identity_(identity)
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
    // Reading binds with the attributes readers ask for; a container only has to exist
    // and be visible.
    const bool reading = iid == ObjectInterface::IADs;
    AttributeValues values;
    const QString identity = identity_.currentPrincipal();
    const int rc = reading ? BindEntry(pool_, identity, RecentObject(), uri, dn, Asked().forBind(), values)
                           : BindEntry(pool_, identity, RecentContainer(), uri, dn, kNoAttributes, values);
    if (rc != LDAP_SUCCESS)
        return BindFailure(rc);
    object = std::make_unique<LdapObject>(pool_, uri, dn, std::move(values));
    return kSOk;
}

} // namespace lumeran::platform::linuxos
