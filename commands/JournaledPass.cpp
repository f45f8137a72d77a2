#include "commands/JournaledPass.h"

#include "commands/JournaledLog.h"
#include "commands/RenameJournal.h"

namespace lumeran {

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
    const PassSummary summary = RunRenameCommand(server, readFormula, journaled, progress, options);
    journal.finish();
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
    const PassSummary summary = RunUndoCommand(server, journal, journaled, progress, options);
    file.finish();
    return summary;
}

} // namespace lumeran
