/*
 * Explains a failed Kerberos bind, first from the default ticket cache's principal and
 * ticket-granting ticket, then from phrases in the client's message.
 */
#include "directory/platform/linux/KerberosReason.h"

#include "directory/platform/linux/CHandles.h"

#include <algorithm>
#include <ctime>
#include <string_view>

namespace lumeran::platform::linuxos {

namespace {

// The end time of the cache's ticket-granting ticket, 0 when the cache holds none.
krb5_timestamp TicketGrantingEnd(krb5_context context, krb5_ccache cache)
{
    krb5_cc_cursor cursor = nullptr;
    if (krb5_cc_start_seq_get(context, cache, &cursor) != 0)
        return 0;
    krb5_timestamp end = 0;
    krb5_creds creds;
    while (krb5_cc_next_cred(context, cache, &cursor, &creds) == 0) {
        const krb5_principal server = creds.server;
        // A server principal of two components whose first is krbtgt marks a ticket-granting
        // ticket; the latest end time among several wins.
        if (server->length == 2 && server->data[0].length == 6 && std::string_view(server->data[0].data, 6) == "krbtgt")
            end = std::max(end, creds.times.endtime);
        krb5_free_cred_contents(context, &creds);
    }
    krb5_cc_end_seq_get(context, cache, &cursor);
    return end;
}

HRESULT TicketCacheReason()
{
    krb5_context rawContext = nullptr;
    // Without a context the cache says nothing, and 0 lets the client's message decide.
    if (krb5_init_context(&rawContext) != 0)
        return 0;
    const Krb5Context context(rawContext);
    krb5_ccache rawCache = nullptr;
    if (krb5_cc_default(context.get(), &rawCache) != 0)
        return kSecENoCredentials;
    const Krb5Cache cache(rawCache, Krb5CacheCloser{context.get()});
    krb5_principal rawPrincipal = nullptr;
    const bool hasPrincipal = krb5_cc_get_principal(context.get(), cache.get(), &rawPrincipal) == 0;
    // When there is no principal the handle holds null and nothing is freed.
    const Krb5Principal principal(hasPrincipal ? rawPrincipal : nullptr, Krb5PrincipalFreer{context.get()});
    const krb5_timestamp end = hasPrincipal ? TicketGrantingEnd(context.get(), cache.get()) : 0;
    if (!hasPrincipal || end == 0)
        return kSecENoCredentials;
    // An end time equal to now already counts as expired: end 1000 at now 1000 gives
    // kSecEContextExpired.
    return end <= krb5_timestamp(std::time(nullptr)) ? kSecEContextExpired : 0;
}

} // namespace

HRESULT KerberosFailureReason(const QString& clientMessage)
{
    // A reason from the cache wins over the message; of the phrases, an unknown server is checked
    // before an expired ticket, both ignoring case.
    if (const HRESULT fromCache = TicketCacheReason(); fromCache != 0)
        return fromCache;
    if (clientMessage.contains(QStringLiteral("Server not found in Kerberos database"), Qt::CaseInsensitive))
        return kSecETargetUnknown;
    if (clientMessage.contains(QStringLiteral("Ticket expired"), Qt::CaseInsensitive))
        return kSecEContextExpired;
    return 0;
}

} // namespace lumeran::platform::linuxos
