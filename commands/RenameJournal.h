// The journal of one rename pass: a UTF-8 text file with a "#" header and the pass's
// result lines, each [MOVING] line on disk before its rename is sent.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace lumeran {

// The journal cannot be created or written; what() is the reason, for the user.
class JournalError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct JournalHeader {
    QDateTime started; // UTC
    QString server;
    QString formula;   // empty for an undo
    QString undoOf;    // the journal an undo reads; empty for a rename pass
    QString principal;
    int inFlight = 1;  // renames the pass keeps in flight at most
};

// Started now, by the logged-on user, against that server.
JournalHeader NewJournalHeader(const QString& server);

// $XDG_STATE_HOME/lumeran/journal, else ~/.local/state/lumeran/journal; on Windows
// %LOCALAPPDATA%\Lumeran\journal.
QString DefaultJournalDirectory();

// The file name of a pass started at that moment: "20261213T040805.123Z.journal".
QString JournalFileName(const QDateTime& startedUtc);

// A journal in a regular file is written into space zeroed ahead of it, so that putting a
// line on disk writes that line and nothing of the file system's own records (where the
// disk has room for the zeros: a line that fits is never refused for them); finish()
// cuts the file to what was written. One a crash left behind ends in zeros, which a
// reader drops (WithoutZeroPadding). The file descriptor is closed when the journal is
// destroyed, which also cuts the file should finish() not have run.
class RenameJournal {
public:
    // Creates the file (and its directory when it is the default one): a given path
    // is created or emptied; in the default directory an existing name is never
    // reused. Writes the header and puts it on disk. Throws JournalError, and then
    // leaves no file behind.
    static RenameJournal create(const QString& givenPath, const JournalHeader& header);

    RenameJournal(RenameJournal&& other) noexcept;
    RenameJournal& operator=(RenameJournal&&) = delete;
    ~RenameJournal();

    // Writes the lines; with durable, returns only once they are on disk. Throws JournalError.
    void write(const QStringList& lines, bool durable);
    // Cuts the file to what was written and puts it on disk. Throws JournalError.
    void finish();

    const QString& path() const { return path_; }

private:
    RenameJournal(int fd, QString path);
    void append(const QByteArray& bytes);
    void sync();
    void zeroAhead(qint64 end);
    bool cutToLength() const;

    int fd_;
    QString path_;
    qint64 length_ = 0;     // what was written
    qint64 zeroedEnd_ = -1; // where the zeroed space ends; -1: not a regular file, written in order
    bool zeroing_ = true;   // false once the disk had no room for more zeros
};

} // namespace lumeran
