/*
 * Caches the default ticket cache's principal: the name is re-read on each call, the file stat at
 * most once per kRecheck, the principal only when the stat differs.
 */
#include "directory/platform/linux/KerberosIdentity.h"

namespace lumeran::platform::linuxos {

KerberosIdentity::KerberosIdentity()
{
    krb5_context created = nullptr;
    // If this fails, context_ stays empty and currentPrincipal always returns empty.
    if (krb5_init_context(&created) == 0)
        context_.reset(created);
}

bool KerberosIdentity::CacheFileState::operator==(const CacheFileState& o) const
{
    return name == o.name && device == o.device && inode == o.inode && modified.tv_sec == o.modified.tv_sec
        && modified.tv_nsec == o.modified.tv_nsec && size == o.size;
}

QString KerberosIdentity::currentPrincipal()
{
    // Passing null resets the default cache name, so the next lookup sees the current KRB5CCNAME.
    if (!context_ || krb5_cc_set_default_name(context_.get(), nullptr) != 0)
        return {};
    const char* name = krb5_cc_default_name(context_.get());
    const auto now = std::chrono::steady_clock::now();
    // Only a file cache sets lastState_, so other cache types skip both shortcuts and read the
    // principal on every call.
    if (lastState_ && name && lastName_ == name && now - lastLook_ < kRecheck)
        return lastPrincipal_;
    const std::optional<CacheFileState> state = fileCacheState(QByteArray(name));
    lastName_ = name;
    // lastLook_ restarts on each stat: calls at 0 and 30 ms share one stat, and a call at 60 ms
    // takes another.
    lastLook_ = now;
    if (state && lastState_ && *state == *lastState_)
        return lastPrincipal_;
    lastPrincipal_ = readPrincipal();
    lastState_ = state;
    return lastPrincipal_;
}

// The state of the default cache when it is a file; nothing for other cache types.
std::optional<KerberosIdentity::CacheFileState> KerberosIdentity::fileCacheState(const QByteArray& name) const
{
    QByteArray path = name;
    // A FILE: prefix is stripped; a name with any other type prefix gives no state, and a bare
    // path is taken as is.
    if (path.startsWith("FILE:"))
        path = path.mid(5);
    else if (path.contains(':'))
        return std::nullopt;
    struct stat info {};
    if (stat(path.constData(), &info) != 0)
        return std::nullopt;
    return CacheFileState{name, info.st_dev, info.st_ino, info.st_mtim, info.st_size};
}

QString KerberosIdentity::readPrincipal() const
{
    krb5_context context = context_.get();
    krb5_ccache rawCache = nullptr;
    if (krb5_cc_default(context, &rawCache) != 0)
        return {};
    const Krb5Cache cache(rawCache, Krb5CacheCloser{context});
    krb5_principal rawPrincipal = nullptr;
    if (krb5_cc_get_principal(context, cache.get(), &rawPrincipal) != 0)
        return {};
    const Krb5Principal principal(rawPrincipal, Krb5PrincipalFreer{context});
    char* rawText = nullptr;
    if (krb5_unparse_name(context, principal.get(), &rawText) != 0)
        return {};
    const Krb5Name text(rawText, Krb5NameFreer{context});
    return QString::fromUtf8(text.get());
}

} // namespace lumeran::platform::linuxos
