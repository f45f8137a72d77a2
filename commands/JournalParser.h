// Reads a rename journal, or a saved log, back: the header's server and every rename
// the pass sent with its outcome. A pure function of the text, for undo and fuzzing.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace lumeran {

// The header lines a journal starts with: "# <key>: <value>".
inline const QString kJournalStartedKey = QStringLiteral("started");
inline const QString kJournalVersionKey = QStringLiteral("version");
inline const QString kJournalServerKey = QStringLiteral("server");
inline const QString kJournalFormulaKey = QStringLiteral("formula");
inline const QString kJournalPrincipalKey = QStringLiteral("principal");
inline const QString kJournalUndoOfKey = QStringLiteral("undo of");

struct JournalRename {
    enum class Outcome { None, Ok, Error };
    QString oldDn;
    QString newDn;
    // None: the [MOVING] line has no outcome after it (the pass was killed, or the
    // outcome line was cut short), so the rename may or may not have happened.
    Outcome outcome = Outcome::None;
};

struct ParsedJournal {
    std::optional<QString> server; // from the header; none in a saved log
    QList<JournalRename> renames;  // in the order the pass sent them
};

// CR LF, CR and LF each end a line; a last line without an end counts, an empty text
// or a text that ends with a line end adds no empty line.
QStringList SplitTextLines(QStringView text);

// A journal a crash left behind ends in the zeros written ahead of its lines; they are
// no part of its text.
QStringView WithoutZeroPadding(QStringView text);

// Any text is read, without its zero padding: lines that are neither header nor result lines are ignored.
ParsedJournal ParseJournal(QStringView text);

} // namespace lumeran
