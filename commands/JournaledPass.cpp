#include "commands/JournaledPass.h"

#include "commands/JournaledLog.h"
#include "commands/RenameJournal.h"

namespace lumeran {

namespace {

// After a failed write the pass has its reason already; the file is still cut to
// what it holds when it is closed.
void Finish(RenameJournal& journal, PassSummary& summary)
{
    try {
        journal.finish();
    } catch (const JournalError& error) {
        if (summary.journalError.isEmpty())
            summary.journalError = QString::fromUtf8(error.what());
    }
}

} // namespace

PassSummary RunJournaledRename(const QString& journalPath, const QString& server,
                               const std::function<QString()>& readFormula, LogLines& log,
                               ProgressIndicator& progress, const RenameOptions& options)
{
    if (log.count() <= 0)
        return {};
    JournalHeader header = NewJournalHeader(server);
    header.formula = readFormula();
    RenameJournal journal = RenameJournal::create(journalPath, header);
    JournaledLog journaled(log, journal);
    RenameOptions journaledOptions = options;
    journaledOptions.keepIdentity = [&](const QString& dn, const QString& identity) {
        journaled.keepIdentity(dn, identity);
    };
    PassSummary summary = RunRenameCommand(server, readFormula, journaled, progress, journaledOptions);
    Finish(journal, summary);
    return summary;
}

PassSummary RunJournaledUndo(const QString& journalPath, const QString& undoOf, const QString& server,
                             const ParsedJournal& journal, LogLines& log, ProgressIndicator& progress,
                             const UndoOptions& options)
{
    JournalHeader header = NewJournalHeader(server);
    header.undoOf = undoOf;
    RenameJournal file = RenameJournal::create(journalPath, header);
    JournaledLog journaled(log, file);
    UndoOptions journaledOptions = options;
    journaledOptions.keepIdentity = [&](const QString& dn, const QString& identity) {
        journaled.keepIdentity(dn, identity);
    };
    PassSummary summary = RunUndoCommand(server, journal, journaled, progress, journaledOptions);
    Finish(file, summary);
    return summary;
}

} // namespace lumeran
