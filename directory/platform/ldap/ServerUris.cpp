/*
 * Caches LdapUriFor answers per server text, with a one-entry shortcut for the text asked last.
 * parseAdsPath hands this cache to ParseAdsPath. Past kMostTexts entries the whole hash is
 * dropped.
 */
#include "directory/platform/ldap/ServerUris.h"

#include "directory/platform/ldap/LdapObjects.h"
#include "directory/platform/ldap/ServerText.h"

namespace lumeran::platform::ldapcommon {

const std::optional<QByteArray>& ServerUris::uriFor(const QString& serverText)
{
    if (hasLast_ && serverText == lastText_)
        return lastUri_;
    auto found = known_.constFind(serverText);
    if (found == known_.cend()) {
        if (known_.size() >= kMostTexts)
            known_.clear();
        found = known_.insert(serverText, LdapUriFor(serverText, kDefaultLdapPort));
    }
    lastText_ = serverText;
    // The returned reference is to lastUri_, so it stays valid only until the next call.
    lastUri_ = *found;
    hasLast_ = true;
    return lastUri_;
}

bool ServerUris::parseAdsPath(const QString& path, QString& server, QString& dn)
{
    return ParseAdsPath(path, server, dn, [this](const QString& text) { return uriFor(text).has_value(); });
}

} // namespace lumeran::platform::ldapcommon
