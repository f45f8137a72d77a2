/*
 * Remembers the values of one bind with its URI, DN and identity, and take returns them only for
 * an exact match of all three within kFreshForMs of keep.
 */
#include "directory/platform/ldap/RecentBind.h"

namespace lumeran::platform::ldapcommon {

bool RecentBind::take(const QByteArray& uri, const QString& dn, const QString& identity, AttributeValues& values) const
{
    // An invalid timer, meaning never kept or forgotten, also refuses.
    if (!age_.isValid() || age_.elapsed() > kFreshForMs || uri != uri_ || dn != dn_ || identity != identity_)
        return false;
    values = values_;
    return true;
}

void RecentBind::keep(const QByteArray& uri, const QString& dn, const QString& identity, const AttributeValues& values)
{
    uri_ = uri;
    dn_ = dn;
    identity_ = identity;
    values_ = values;
    age_.start();
}

} // namespace lumeran::platform::ldapcommon
