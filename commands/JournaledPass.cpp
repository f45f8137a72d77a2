#include "commands/JournaledPass.h"

#include "commands/AppendRule.h"
#include "commands/RenameJournal.h"
#include "commands/RenamePipeline.h"

#include <optional>

namespace lumeran {

namespace {

// The pass's journal, created just before its first attempt: a pass that sends nothing
// leaves no file. The lines before that attempt wait for it.
class JournalRecord final : public PassRecord {
public:
    JournalRecord(QString path, JournalHeader header)
        : path_(std::move(path)), header_(std::move(header))
    {
    }

    bool opened() const override { return journal_.has_value(); }

    void attempts(const QStringList& lines) override
    {
        if (!journal_)
            journal_.emplace(RenameJournal::create(path_, header_));
        QStringList all = std::exchange(waiting_, {});
        for (const QString& line : lines)
            all << SplitForAppend(line);
        journal_->write(all, true);
    }

    void result(const QString& line) override
    {
        if (journal_)
            journal_->write(SplitForAppend(line), false);
        else
            waiting_ << SplitForAppend(line);
    }

    // After a failed write the pass has its reason already; the file is still cut to
    // what it holds when it is closed.
    void finish(PassSummary& summary)
    {
        if (!journal_)
            return;
        summary.journalPath = journal_->path();
        try {
            journal_->finish();
        } catch (const JournalError& error) {
            if (summary.journalError.isEmpty())
                summary.journalError = QString::fromUtf8(error.what());
        }
    }

private:
    QString path_;
    JournalHeader header_;
    std::optional<RenameJournal> journal_;
    QStringList waiting_;
};

// Runs the pass with the journal as its record, then cuts the journal to its lines.
template <class Options, class Pass>
PassSummary WithJournal(const QString& path, JournalHeader header, const Options& options, Pass pass)
{
    header.inFlight = options.inFlight;
    JournalRecord record(path, std::move(header));
    Options journaled = options;
    journaled.record = &record;
    PassSummary summary = pass(journaled);
    record.finish(summary);
    return summary;
}

} // namespace

PassSummary RunJournaledRename(const QString& journalPath, const RenameInputs& inputs, LogLines& log,
                               ProgressIndicator& progress, const RenameOptions& options)
{
    if (inputs.lines.isEmpty())
        return {};
    JournalHeader header = NewJournalHeader(inputs.server);
    header.formula = inputs.formula;
    return WithJournal(journalPath, std::move(header), options, [&](const RenameOptions& journaled) {
        return RunRenameCommand(inputs, log, progress, journaled);
    });
}

PassSummary RunJournaledUndo(const QString& journalPath, const QString& undoOf,
                             const QString& server, const ParsedJournal& journal, LogLines& log,
                             ProgressIndicator& progress, const UndoOptions& options)
{
    JournalHeader header = NewJournalHeader(server);
    header.undoOf = undoOf;
    return WithJournal(journalPath, std::move(header), options, [&](const UndoOptions& journaled) {
        return RunUndoCommand(server, journal, log, progress, journaled);
    });
}

} // namespace lumeran
