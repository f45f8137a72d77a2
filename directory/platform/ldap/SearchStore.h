// What the last search fetched of its entries' attributes, for the object reads that
// follow it: the search (PagedLdapClient) fills it, the object layer (LdapObjects)
// serves reads from it instead of sending a base read per object.
// Owned by the platform (LdapPlatform.h) for the process; what it holds lives
// from one search to the end of the reads that follow it. An entry goes once
// each of its attributes has been read; the whole store goes with the next search and
// with any change made through the object layer on the same server. Keyed by server
// URI and identity, like the kept connections: a read for another server or by another
// identity is not served. Bounded in memory: the entries past the bound are not kept,
// and a read of an object or attribute it does not hold goes to the server.
#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QHash>
#include <QString>
#include <QVariant>

#include "directory/platform/ldap/LdapWire.h"

namespace lumeran::platform::ldapcommon {

class SearchStore {
public:
    // Bounded at 64 MiB unless LUMERAN_SEARCH_STORE_BYTES says otherwise.
    SearchStore();

    // In bytes; 0 keeps no entry, a negative value sets the default again.
    void setBound(qsizetype bytes);

    // Drops what the store holds; from now on it keeps what a search of uri by identity
    // fetched of these attributes (lower-case names; at most 32). No attribute: it keeps nothing.
    void begin(const QByteArray& uri, const QString& identity, const QByteArrayList& attributes);
    // Keeps one entry of that search's result, unless the bound is reached.
    void keep(const QByteArray& dn, const WireEntry& entry);
    // The page whose entries were kept since the last call ended: with its result
    // (answered), they stay; without, they go, as they are no part of the result.
    void pageEnded(bool answered);
    // Whether it holds an entry for the object (its DN in UTF-8): the search found it,
    // and a read of it needs no bind on the server.
    bool holds(const QByteArray& uri, const QString& identity, const QByteArray& dn) const;
    // The values the search fetched of the object's attribute (an invalid value when the
    // object has none); false when it does not hold them.
    bool take(const QByteArray& uri, const QString& identity, const QByteArray& dn, const QString& lowerAttribute,
              QVariant& value);
    // A change on the server: the store goes when it holds that server's entries.
    void forget(const QByteArray& uri);
    void clear();

    // Entries held now; for tests and diagnostics.
    qsizetype entryCount() const { return entries_.size(); }

private:
    struct Entry {
        // Per attribute in the order asked: the count of values, then each value's
        // length and bytes. Compact, so that a large result fits the bound.
        QByteArray values;
        quint32 unread = 0; // a bit per attribute not read yet
    };

    // The index of a name among the attributes kept (ASCII case aside); -1 for none.
    qsizetype SlotOf(QByteArrayView name) const;
    // Whether reads by that identity on that server may come from the store at all.
    bool serves(const QByteArray& uri, const QString& identity) const;

    QByteArray uri_;
    QString identity_;
    QByteArrayList attributes_;
    QHash<QByteArray, Entry> entries_;
    QByteArrayList pageKept_; // the entries kept since the last page ended
    qsizetype bytes_ = 0;
    qsizetype bound_;
};

} // namespace lumeran::platform::ldapcommon
