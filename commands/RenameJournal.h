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
};

// Started now, by the logged-on user, against that server.
JournalHeader NewJournalHeader(const QString& server);

// $XDG_STATE_HOME/lumeran/journal, else ~/.local/state/lumeran/journal.
QString DefaultJournalDirectory();

// The file name of a pass started at that moment: "20261213T040805.123Z.journal".
QString JournalFileName(const QDateTime& startedUtc);

// The file descriptor is closed when the journal is destroyed.
class RenameJournal {
public:
    // Creates the file (and its directory when it is the default one): a given path
    // is created or emptied; in the default directory an existing name is never
    // reused. Writes the header and puts it on disk. Throws JournalError.
    static RenameJournal create(const QString& givenPath, const JournalHeader& header);

    RenameJournal(RenameJournal&& other) noexcept;
    RenameJournal& operator=(RenameJournal&&) = delete;
    ~RenameJournal();

    // Writes the lines; with durable, returns only once they are on disk. Throws JournalError.
    void write(const QStringList& lines, bool durable);
    // Puts everything written on disk. Throws JournalError.
    void sync();

    const QString& path() const { return path_; }

private:
    RenameJournal(int fd, QString path);
    int fd_;
    QString path_;
};

} // namespace lumeran
