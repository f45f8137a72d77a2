// What the last bind of a path read, so that binds that come in a row for the same
// path cost one request instead of one each. It stays beside the search store for
// the binds that store does not serve: a rename pass binds the same container for
// every object, and the four reads of an object the store does not hold (past its
// bound, or after a change dropped it) each bind that object. Served only to a bind
// of the same path by the same identity, for one second; forgotten by a change made
// through the object layer and by a failed bind.
#pragma once

#include "directory/platform/ldap/AttributeValues.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

namespace lumeran::platform::ldapcommon {

class RecentBind {
public:
    bool take(const QByteArray& uri, const QString& dn, const QString& identity, AttributeValues& values) const;
    void keep(const QByteArray& uri, const QString& dn, const QString& identity, const AttributeValues& values);
    void forget() { age_.invalidate(); }

private:
    static constexpr qint64 kFreshForMs = 1000;
    QByteArray uri_;
    QString dn_;
    QString identity_;
    AttributeValues values_;
    QElapsedTimer age_;
};

} // namespace lumeran::platform::ldapcommon
