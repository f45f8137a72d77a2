// Directory objects by path over either LDAP library (LdapWire). Binding a path for
// reading is served by the search store when the last search fetched the object, else
// by the recent bind of the same path, else by a base read on the pooled connection (of
// the attributes readers ask for); Get serves the values of that bind; MoveHere is an
// LDAP modify-DN into this container.
#pragma once

#include "directory/platform/ObjectLayer.h"
#include "directory/platform/ldap/LdapWire.h"
#include "directory/platform/ldap/RecentBind.h"
#include "directory/platform/ldap/ServerUris.h"

#include <functional>
#include <optional>

namespace lumeran::platform::ldapcommon {

class AskedAttributes;
class ConnectionPool;
class SearchStore;

// Reads and renames go through the platform's kept connections as its current identity.
class LdapObjects final : public ObjectAccess {
public:
    LdapObjects(ConnectionPool& pool, AskedAttributes& asked, SearchStore& store);
    HRESULT getObject(const char16_t* path, ObjectInterface iid, std::unique_ptr<DirectoryObject>& object) override;
    void expectReads(const QStringList& attributes) override;
    std::unique_ptr<RenameStream> openRenameStream() override;

    // What a bound object uses of its layer.
    struct Shared {
        ConnectionPool& pool;
        AskedAttributes& asked;
        SearchStore& store;
        // As long as the layer lives: the last bind of an object for reading, and of a
        // container for a rename.
        RecentBind recentObject;
        RecentBind recentContainer;
    };

private:
    Shared shared_;
    ServerUris serverUris_;
};

// The port of a path's server that names none.
constexpr quint32 kDefaultLdapPort = 389;

class ConnectionPool;

// The failure of a bind (a base read of a path on the server uri) that did not succeed.
HRESULT BindFailure(ConnectionPool& pool, const QByteArray& uri, quint32 rc);

// A rename as the wire sends it, for MoveHere and for the renames in flight alike.
struct WireRename {
    QByteArray dn;
    QByteArray newRdn;
    std::optional<QByteArray> newParent; // none: the object stays in its own parent
    const QByteArray* parent() const { return newParent ? &*newParent : nullptr; }
};

// The rename that gives the object at sourcePath the relative name newName inside the
// container containerDn, on the server at uri; the layer's kept values of that server
// are dropped, as the rename changes them. None for a path that is no "LDAP://server/DN",
// or a text holding a NUL: text after it would be lost on the way to the server, which
// would then act on the object the text before it names.
std::optional<WireRename> PrepareRename(LdapObjects::Shared& layer, const QByteArray& uri, const QString& containerDn,
                                        const QString& sourcePath, const QString& newName);

// A base read of dn asking for the attributes requested, as every bind for reading sends it.
WireSearch BaseRead(const QString& dn, const QByteArrayList& requested);

// Takes the answer to a base read: every attribute the server returns, and every one
// asked for by name that it does not return marked absent.
class BaseReadAnswer {
public:
    explicit BaseReadAnswer(QByteArrayList requested);
    EntryVisitor visitor();
    // The read's code from the search's: an answer without the entry is no such object.
    quint32 finish(quint32 rc) const;
    const AttributeValues& values() const { return values_; }

private:
    QByteArrayList requested_;
    bool found_ = false;
    AttributeValues values_;
};

// A base read of the object on the kept connection; every attribute the server returns
// goes into values (when given).
quint32 ReadEntry(ConnectionPool& pool, const QByteArray& uri, const QString& dn, const QByteArrayList& requested,
                  AttributeValues* values);

// A base read of the object that reads no attribute: whether it exists and this user sees it.
quint32 ProbeEntry(ConnectionPool& pool, const QByteArray& uri, const QString& dn);

// Splits "LDAP://server/DN"; false when the text is no such path.
bool ParseAdsPath(const QString& path, QString& server, QString& dn);
// The same, with namesServer telling which server texts are accepted (SplitObjectPath).
bool ParseAdsPath(const QString& path, QString& server, QString& dn,
                  const std::function<bool(const QString&)>& namesServer);

} // namespace lumeran::platform::ldapcommon
