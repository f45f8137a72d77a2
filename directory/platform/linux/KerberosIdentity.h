// Who the program acts as: the principal of the default Kerberos ticket cache. The
// cache is read again only when its file changed, since every connection and read
// asks for it. One object for the process, owned by the Linux platform (LinuxPlatform.h)
// and dropped with it at exit; a test may make its own.
#pragma once

#include "directory/platform/linux/CHandles.h"

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

#include <optional>

namespace lumeran::platform::linuxos {

class KerberosIdentity {
public:
    KerberosIdentity();

    // Empty when there is no ticket cache. The cache name is looked up again on every
    // call, so a changed KRB5CCNAME (another identity) is seen at once.
    QString currentPrincipal();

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

    std::optional<CacheFileState> fileCacheState() const;
    QString readPrincipal() const;

    Krb5Context context_;
    std::optional<CacheFileState> lastState_;
    QString lastPrincipal_;
};

} // namespace lumeran::platform::linuxos
