#include "commands/JournalFile.h"

#include <QDir>

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

namespace lumeran::journalfile {

namespace {

HANDLE Handle(int fd)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

} // namespace

int Open(const QString& path, Create mode)
{
    const int flags = _O_WRONLY | _O_CREAT | _O_BINARY | _O_NOINHERIT | (mode == Create::Exclusive ? _O_EXCL : _O_TRUNC);
    return _wopen(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()), flags,
                  _S_IREAD | _S_IWRITE);
}

void Close(int fd)
{
    _close(fd);
}

bool IsRegularFile(int fd)
{
    return GetFileType(Handle(fd)) == FILE_TYPE_DISK;
}

qint64 Write(int fd, const char* at, qint64 size, qint64 offset)
{
    // One call at most 1 GiB; the caller writes the rest.
    const DWORD chunk = DWORD(std::min<qint64>(size, qint64(1) << 30));
    OVERLAPPED where{};
    if (offset >= 0) {
        where.Offset = DWORD(quint64(offset) & 0xFFFFFFFFu);
        where.OffsetHigh = DWORD(quint64(offset) >> 32);
    } else {
        where.Offset = where.OffsetHigh = 0xFFFFFFFFu; // at the end
    }
    DWORD written = 0;
    if (!WriteFile(Handle(fd), at, chunk, &written, &where)) {
        errno = GetLastError() == ERROR_DISK_FULL ? ENOSPC : EIO;
        return -1;
    }
    return qint64(written);
}

bool Truncate(int fd, qint64 length)
{
    return _chsize_s(fd, length) == 0;
}

bool FlushData(int fd)
{
    if (FlushFileBuffers(Handle(fd)))
        return true;
    errno = EIO;
    return false;
}

void SyncDirectoryOf(const QString&)
{
    // NTFS records a new file's name in its own log; FlushFileBuffers covers the file.
}

QString DefaultDirectory()
{
    QString local = qEnvironmentVariable("LOCALAPPDATA");
    if (local.isEmpty())
        local = QDir::homePath() + QStringLiteral("/AppData/Local");
    return QDir::fromNativeSeparators(local) + QStringLiteral("/Lumeran/journal");
}

} // namespace lumeran::journalfile
