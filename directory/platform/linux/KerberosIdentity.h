// Who the program acts as: the principal of the default Kerberos ticket cache. The
// cache is read again only when its file changed, since every connection and read
// asks for it; and its file is looked at again only once kRecheck has passed since the
// last look, as a search's reads ask thousands of times a second. One object for the
// process, owned by the Linux platform (LinuxPlatform.h) and dropped with it at exit;
// a test may make its own.
#pragma once

#include "directory/platform/linux/CHandles.h"

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

#include <chrono>
#include <optional>

namespace lumeran::platform::linuxos {

class KerberosIdentity {
public:
    KerberosIdentity();

    // Empty when there is no ticket cache. The cache name is looked up again on every
    // call, so a changed KRB5CCNAME (another identity) is seen at once; a cache file
    // written anew (kinit, kdestroy) is seen within kRecheck.
    QString currentPrincipal();

    static constexpr std::chrono::milliseconds kRecheck{50};

private:
    // What identifies a file ticket cache's state: a kinit replaces or rewrites the file.
    struct CacheFileState {
        QByteArray name;
        dev_t device = 0;
        ino_t inode = 0;
        timespec modified{};
        off_t size = 0;

        bool operator==(const CacheFileState& o) const;
    };

    std::optional<CacheFileState> fileCacheState(const QByteArray& name) const;
    QString readPrincipal() const;

    Krb5Context context_;
    std::optional<CacheFileState> lastState_;
    QString lastPrincipal_;
    QByteArray lastName_;
    std::chrono::steady_clock::time_point lastLook_;
};

} // namespace lumeran::platform::linuxos
