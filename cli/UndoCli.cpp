#include "cli/UndoCli.h"

#include "cli/MemoryLog.h"
#include "cli/OptionParser.h"
#include "cli/Output.h"
#include "cli/PassReport.h"
#include "cli/StopSignals.h"
#include "cli/TerminalProgress.h"
#include "commands/JournaledPass.h"
#include "directory/Environment.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace lumeran::cli {

QString UndoUsage()
{
    return QCoreApplication::translate(
        "lumeran-cli",
        "usage: lumeran-cli undo [--server S] [--dry-run] [--journal J] JOURNAL\n"
        "\n"
        "Reads the journal of a rename pass (or its saved log) and, last first, gives each object\n"
        "the pass renamed ([OK], or [MOVING] without outcome) its old CN back, in its container.\n"
        "Each object is looked up first: one already back under its old name gives [-----]; one\n"
        "under neither name (renamed or deleted since) gives [ERROR] and is left alone.\n"
        "The result lines are those of a rename pass, and the undo keeps a journal of its own,\n"
        "so an undo can be undone.\n"
        "  --server S   directory server (default: the one in the journal's header, else as rename)\n"
        "  --dry-run    change nothing: write the lines a real undo would write\n"
        "  --journal J  write the undo's journal to J instead of the journal directory\n"
        "Exit status as for rename.\n");
}

int RunUndoCli(const QStringList& arguments)
{
    const QCommandLineOption server = ServerOption();
    const QCommandLineOption dryRun = DryRunOption();
    const QCommandLineOption journal = JournalOption();
    OptionParser parser({server, dryRun, journal});
    if (const std::optional<int> finished = parser.parseOrFinish(arguments, UndoUsage()))
        return *finished;
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1)
        return UsageError(QCoreApplication::translate("lumeran-cli", "one JOURNAL is needed"), UndoUsage());

    const QString source = files.first();
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) {
        Print(stderr, QCoreApplication::translate("lumeran-cli", "lumeran-cli: cannot read %1\n").arg(source));
        return kExitFailure;
    }
    const ParsedJournal parsed = ParseJournal(QString::fromUtf8(file.readAll()));
    const QString serverName = parser.isSet(server) ? parser.value(server) : parsed.server.value_or(GetDefaultServer());

    MemoryLog log;
    log.echoAppendedLinesTo(stdout);
    TerminalProgress progress;
    UndoOptions options;
    options.dryRun = parser.isSet(dryRun);
    const StopSignals stop;
    options.stopRequested = [&] { return stop.received() != 0; };
    const PassSummary summary
        = options.dryRun ? RunUndoCommand(serverName, parsed, log, progress, options)
                         : RunJournaledUndo(parser.value(journal), QFileInfo(source).absoluteFilePath(), serverName,
                                            parsed, log, progress, options);
    return ReportPass(summary, options.dryRun, stop.received());
}

} // namespace lumeran::cli
