#include "commands/JournalFile.h"

#include "directory/ObjectAccess.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <sys/stat.h>

namespace lumeran::journalfile {

namespace {

HANDLE Handle(int fd)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// The longest directory path the calls take in its ordinary form: MAX_PATH less room
// for a file name of 8.3 (CreateDirectoryW's limit, the lower of the two).
constexpr qsizetype kShortPathLimit = MAX_PATH - 12;

// The path as the calls take it: as given while short (a device name such as NUL keeps
// its meaning), else absolute in the long form, which has no length limit.
std::wstring ApiPath(const QString& path)
{
    const QString native = QDir::toNativeSeparators(path);
    if (native.startsWith(QStringLiteral("\\\\?\\")) || native.startsWith(QStringLiteral("\\\\.\\")))
        return native.toStdWString();
    const QString absolute = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    if (absolute.size() < kShortPathLimit)
        return native.toStdWString();
    if (absolute.startsWith(QStringLiteral("\\\\")))
        return (QStringLiteral("\\\\?\\UNC\\") + absolute.mid(2)).toStdWString();
    return (QStringLiteral("\\\\?\\") + absolute).toStdWString();
}

bool IsDirectory(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Makes the directory, and its parents first where they are missing. On failure
// GetLastError gives the error of the first call that failed.
bool MakeDirectoryAndParents(const QString& path)
{
    const std::wstring api = ApiPath(path);
    if (CreateDirectoryW(api.c_str(), nullptr))
        return true;
    DWORD error = GetLastError();
    if (error == ERROR_PATH_NOT_FOUND) {
        const QString absolute = QFileInfo(path).absoluteFilePath();
        const QString parent = QFileInfo(path).absolutePath();
        if (parent != absolute) { // a drive's root has no parent to make
            if (!MakeDirectoryAndParents(parent))
                return false;
            if (CreateDirectoryW(api.c_str(), nullptr))
                return true;
            error = GetLastError();
        }
    }
    // A file in the way gives the system's own error; a directory there is what was asked.
    if (error == ERROR_ALREADY_EXISTS && IsDirectory(api))
        return true;
    SetLastError(error);
    return false;
}

} // namespace

bool MakeDirectory(const QString& path)
{
    SetLastError(0);
    if (MakeDirectoryAndParents(QDir::cleanPath(path)))
        return true;
    errno = EACCES; // the cause is the system's error, which FailureReason tells
    return false;
}

QString FailureReason(int error)
{
    // The C library's functions leave the system's error too; a failure of our own
    // (a short write) has none and is told by errno.
    if (const DWORD system = GetLastError(); system != 0) {
        if (const QString text = GetSystemMessage(system); !text.isEmpty())
            return text;
    }
    return QString::fromLocal8Bit(std::strerror(error));
}

int Open(const QString& path, Create mode)
{
    SetLastError(0);
    const int flags = _O_WRONLY | _O_CREAT | _O_BINARY | _O_NOINHERIT | (mode == Create::Exclusive ? _O_EXCL : _O_TRUNC);
    return _wopen(ApiPath(path).c_str(), flags, _S_IREAD | _S_IWRITE);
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
    SetLastError(0);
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
    SetLastError(0);
    return _chsize_s(fd, length) == 0;
}

bool FlushData(int fd)
{
    SetLastError(0);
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
