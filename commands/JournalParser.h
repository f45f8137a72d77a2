// Reads a rename journal, or a saved log, back: the header's server and every rename
// the pass sent with its outcome. A pure function of the text, for undo and fuzzing.
#pragma once

#include "text/TextFile.h" // SplitTextLines, which the journal's readers use

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace lumeran {

// The first line of a journal.
inline const QString kJournalTitle = QStringLiteral("# Lumeran rename journal");
// The header lines a journal starts with: "# <key>: <value>".
inline const QString kJournalStartedKey = QStringLiteral("started");
inline const QString kJournalVersionKey = QStringLiteral("version");
inline const QString kJournalServerKey = QStringLiteral("server");
inline const QString kJournalFormulaKey = QStringLiteral("formula");
inline const QString kJournalPrincipalKey = QStringLiteral("principal");
inline const QString kJournalUndoOfKey = QStringLiteral("undo of");
// "# identities: objectGUID": every rename the journal holds was sent after its
// object's identity line.
inline const QString kJournalIdentitiesKey = QStringLiteral("identities");
inline const QString kJournalIdentitiesValue = QStringLiteral("objectGUID");

// The identity of an object a rename is sent for, written before its [MOVING] line:
// "# objectGUID {xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx} "<DN the rename is sent for>"",
// or kNoIdentity for an object the directory gives none. A "#" line, so that a reader
// that knows no identities skips it.
QString IdentityLine(const QString& dn, const QString& identity);
inline const QString kNoIdentity = QStringLiteral("none");
// Written by a pass that may keep several renames in flight: its [MOVING] lines come in
// groups ahead of their outcomes. A journal without it holds each outcome right after
// its [MOVING] line, as a log does.
inline const QString kJournalInFlightKey = QStringLiteral("in flight");

struct JournalRename {
    // Uncertain: sent and never answered (IsUncertainOutcome: out of time, or the
    // connection lost); the server may have made it. Error: any other [ERROR] line, a
    // rename the server refused or one never sent.
    enum class Outcome { None, Ok, Error, Uncertain };
    QString oldDn;
    QString newDn;
    // None: the [MOVING] line has no outcome after it (the pass was killed, or the
    // outcome line was cut short), so the rename may or may not have happened.
    Outcome outcome = Outcome::None;
    // The object's identity as the identity line before the [MOVING] line gives it;
    // empty when there is none.
    QString identity;
};

struct ParsedJournal {
    std::optional<QString> server; // from the header; none in a saved log
    QString started;               // the header's start time (UTC, ISO 8601), as written
    QString formula;               // the rename pass's formula; empty for an undo
    QString undoOf;                // the journal an undo read; empty for a rename pass
    QList<JournalRename> renames;  // in the order the pass sent them
    bool titled = false;           // the text starts with the journal's title line
    bool recordsIdentities = false; // the header says every rename has its identity line
    bool separator = false;        // it holds the separator line a pass starts with
    int identityLines = 0;
    // A journal (titled) whose text ends inside a line: its pass ended while writing it.
    // The line is read as far as it goes; an outcome line cut short counts as none.
    bool lastLineCut = false;
};

// A journal a crash left behind ends in the zeros written ahead of its lines; they are
// no part of its text.
QStringView WithoutZeroPadding(QStringView text);

// Any text is read, without its zero padding: lines that are neither header nor result
// lines are ignored. An outcome line belongs to the latest [MOVING] line for the same
// new DN that has no outcome yet; an identity line to the next [MOVING] line for its DN.
ParsedJournal ParseJournal(QStringView text);

} // namespace lumeran
