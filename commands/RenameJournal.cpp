#include "commands/RenameJournal.h"

#include "commands/JournalFile.h"
#include "commands/JournalParser.h"
#include "directory/Environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>

namespace lumeran {

namespace {

// Zeroed space is added a MiB at a time: a pass of a few thousand renames fits in one
// step, and the file system records each step's new length with the line that needed it.
constexpr qint64 kZeroStep = 1 << 20;

QString Tr(const char* text)
{
    return QCoreApplication::translate("RenameJournal", text);
}

[[noreturn]] void Fail(const char* what, const QString& path, int error)
{
    // First, while the system still holds the cause of the call that failed.
    const QString reason = journalfile::FailureReason(error);
    throw JournalError(Tr(what).arg(QDir::toNativeSeparators(path), reason).toStdString());
}

// Writes what fits of size bytes at offset, or at the end of the file when offset is
// negative; returns how many were written. A short write leaves its cause in errno.
qint64 WriteUpTo(int fd, const char* at, qint64 size, qint64 offset)
{
    qint64 done = 0;
    while (done < size) {
        errno = 0;
        const qint64 written = journalfile::Write(fd, at + done, size - done, offset < 0 ? -1 : offset + done);
        if (written <= 0) {
            if (written == 0 || errno == 0)
                errno = ENOSPC;
            break;
        }
        done += written;
    }
    return done;
}

QString HeaderText(const JournalHeader& header)
{
    auto line = [](const QString& key, const QString& value) { return QStringLiteral("# %1: %2\n").arg(key, value); };
    QString text = kJournalTitle + u'\n';
    text += line(kJournalStartedKey, header.started.toUTC().toString(Qt::ISODateWithMs));
    text += line(kJournalVersionKey, QStringLiteral(LUMERAN_VERSION));
    text += line(kJournalServerKey, header.server);
    if (header.undoOf.isEmpty())
        text += line(kJournalFormulaKey, header.formula);
    else
        text += line(kJournalUndoOfKey, header.undoOf);
    text += line(kJournalPrincipalKey, header.principal);
    text += line(kJournalIdentitiesKey, kJournalIdentitiesValue);
    text += line(kJournalInFlightKey, QString::number(header.inFlight));
    return text;
}

} // namespace

JournalHeader NewJournalHeader(const QString& server)
{
    JournalHeader header;
    header.started = QDateTime::currentDateTimeUtc();
    header.server = server;
    header.principal = LoggedOnPrincipal();
    return header;
}

QString DefaultJournalDirectory()
{
    return journalfile::DefaultDirectory();
}

QString JournalFileName(const QDateTime& startedUtc)
{
    return startedUtc.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss.zzz'Z'")) + QStringLiteral(".journal");
}

RenameJournal RenameJournal::create(const QString& givenPath, const JournalHeader& header)
{
    QString path = givenPath;
    int fd = -1;
    if (!givenPath.isEmpty()) {
        fd = journalfile::Open(path, journalfile::Create::Truncate);
        if (fd < 0)
            Fail(QT_TRANSLATE_NOOP("RenameJournal", "cannot create the journal %1: %2"), path, errno);
    } else {
        const QString directory = DefaultJournalDirectory();
        if (!journalfile::MakeDirectory(directory))
            Fail(QT_TRANSLATE_NOOP("RenameJournal", "cannot create the journal directory %1: %2"), directory, errno);
        const QString base = directory + u'/' + JournalFileName(header.started);
        for (int n = 1; fd < 0; ++n) {
            path = n == 1 ? base : base + QStringLiteral(".%1").arg(n);
            fd = journalfile::Open(path, journalfile::Create::Exclusive);
            if (fd < 0 && errno != EEXIST)
                Fail(QT_TRANSLATE_NOOP("RenameJournal", "cannot create the journal %1: %2"), path, errno);
        }
    }
    RenameJournal journal(fd, path);
    const QString text = HeaderText(header);
    try {
        journal.write(QStringList{text.chopped(1)}, true);
    } catch (const JournalError&) {
        // A journal without its header would only mislead: no rename is sent, no file left.
        if (journal.zeroedEnd_ >= 0)
            QFile::remove(path);
        throw;
    }
    journalfile::SyncDirectoryOf(path);
    return journal;
}

RenameJournal::RenameJournal(int fd, QString path)
    : fd_(fd), path_(std::move(path))
{
    // A device or a pipe given with --journal is written in order, as it comes.
    if (journalfile::IsRegularFile(fd_))
        zeroedEnd_ = 0;
}

RenameJournal::RenameJournal(RenameJournal&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)), length_(other.length_),
      zeroedEnd_(other.zeroedEnd_)
{
}

RenameJournal::~RenameJournal()
{
    if (fd_ < 0)
        return;
    // A reader drops the zeros should the file keep them.
    (void)cutToLength();
    journalfile::Close(fd_);
}

void RenameJournal::write(const QStringList& lines, bool durable)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + '\n';
    if (zeroedEnd_ >= 0 && length_ + bytes.size() > zeroedEnd_)
        zeroAhead(length_ + bytes.size());
    append(bytes);
    if (durable)
        sync();
}

// Writes all of bytes at the journal's end, at its length in a regular file.
void RenameJournal::append(const QByteArray& bytes)
{
    if (WriteUpTo(fd_, bytes.constData(), bytes.size(), zeroedEnd_ >= 0 ? length_ : -1) != bytes.size())
        Fail(QT_TRANSLATE_NOOP("RenameJournal", "cannot write the journal %1: %2"), path_, errno);
    length_ += bytes.size();
}

// Zeroes the file from where its zeroed space ends to past end. Written zeros, not
// reserved space: the file system would record the first write into a reserved block
// as a change of its own, at every line. Zeros are a help, not a rule: on a disk too
// full for them the lines are written as they come, and only a line that does not
// fit fails.
void RenameJournal::zeroAhead(qint64 end)
{
    static const QByteArray zeros(kZeroStep, '\0');
    while (zeroing_ && zeroedEnd_ < end) {
        const qint64 written = WriteUpTo(fd_, zeros.constData(), zeros.size(), zeroedEnd_);
        zeroedEnd_ += written;
        zeroing_ = written == zeros.size();
    }
}

// Also drops zeros a failed step may have left past the zeroed space.
bool RenameJournal::cutToLength() const
{
    return zeroedEnd_ < 0 || journalfile::Truncate(fd_, length_);
}

void RenameJournal::sync()
{
    if (!journalfile::FlushData(fd_))
        Fail(QT_TRANSLATE_NOOP("RenameJournal", "cannot write the journal %1: %2"), path_, errno);
}

void RenameJournal::finish()
{
    if (!cutToLength())
        Fail(QT_TRANSLATE_NOOP("RenameJournal", "cannot write the journal %1: %2"), path_, errno);
    zeroedEnd_ = std::min(zeroedEnd_, length_);
    sync();
}

} // namespace lumeran
