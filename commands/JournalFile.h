// The file calls the rename journal makes, for each system: make the directory,
// create, write at an offset, cut, put the data on disk (fdatasync; FlushFileBuffers on
// Windows), and the journal's default directory. Failures leave their cause in errno,
// and FailureReason tells it. On Windows a path of any length is taken (the long form,
// \\?\, where it needs it).
#pragma once

#include <QString>

namespace lumeran::journalfile {

enum class Create { Truncate, Exclusive };

// Makes the directory and the folders above it that are missing.
bool MakeDirectory(const QString& path);
// Why the call that just failed failed, in the system's words: strerror(error); on
// Windows the system's own message for the error the call met (FormatMessage).
QString FailureReason(int error);

// A descriptor open for writing, or -1.
int Open(const QString& path, Create mode);
void Close(int fd);
bool IsRegularFile(int fd);
// Bytes written (at offset, or at the end when offset is negative), or -1.
qint64 Write(int fd, const char* at, qint64 size, qint64 offset);
bool Truncate(int fd, qint64 length);
// The data and the file's length on disk.
bool FlushData(int fd);
// A new file's name reaches the disk only with its directory (where the system needs it).
void SyncDirectoryOf(const QString& path);
// $XDG_STATE_HOME/lumeran/journal, else ~/.local/state/lumeran/journal; on Windows
// %LOCALAPPDATA%\Lumeran\journal.
QString DefaultDirectory();

} // namespace lumeran::journalfile
