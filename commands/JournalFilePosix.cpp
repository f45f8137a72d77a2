/*
 * Gives the POSIX forms of the journal's file calls, each a thin wrapper over one system call that
 * leaves errno as that call set it. Writes repeat only when interrupted by a signal. Directory
 * syncing and the default directory follow the system's conventions.
 */
#include "commands/JournalFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumeran::journalfile {

bool MakeDirectory(const QString& path)
{
    // Clearing errno first shows whether mkpath left a cause; when it left none, EACCES is set so
    // FailureReason has one to tell.
    errno = 0;
    if (QDir().mkpath(path))
        return true;
    if (errno == 0)
        errno = EACCES;
    return false;
}

QString FailureReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

int Open(const QString& path, Create mode)
{
    // Exclusive fails when the file already exists; Truncate empties an existing one. Either way
    // the file is created readable and writable by its owner only.
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode == Create::Exclusive ? O_EXCL : O_TRUNC);
    return ::open(QFile::encodeName(path).constData(), flags, 0600);
}

void Close(int fd)
{
    ::close(fd);
}

bool IsRegularFile(int fd)
{
    struct stat status {};
    return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

qint64 Write(int fd, const char* at, qint64 size, qint64 offset)
{
    for (;;) {
        const ssize_t written = offset < 0 ? ::write(fd, at, size_t(size)) : ::pwrite(fd, at, size_t(size), off_t(offset));
        // A call interrupted by a signal is repeated with the same arguments; any other failure
        // returns -1 with errno kept.
        if (written < 0 && errno == EINTR)
            continue;
        return written;
    }
}

bool Truncate(int fd, qint64 length)
{
    return ::ftruncate(fd, off_t(length)) == 0;
}

bool FlushData(int fd)
{
    // The data and the file's length are what a reader needs back; fdatasync puts
    // both on disk without the other metadata fsync would also write.
    return ::fdatasync(fd) == 0;
}

void SyncDirectoryOf(const QString& path)
{
    const int dir = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A directory that cannot be opened is left unsynced without a report.
    if (dir < 0)
        return;
    ::fsync(dir);
    ::close(dir);
}

QString DefaultDirectory()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // The base directory specification ignores a relative path.
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/lumeran/journal");
}

} // namespace lumeran::journalfile
