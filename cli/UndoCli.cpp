/*
 * Runs the undo command: it parses the options and one JOURNAL path, reads and parses that text,
 * and refuses it when WhyNotUndone gives a reason. Otherwise it runs the undo either as a dry run
 * (RunUndoCommand) or with a journal of its own (RunJournaledUndo), and each result line goes to
 * stdout as the MemoryLog receives it. The server comes from --server, else from the journal's
 * header, else from GetDefaultServer. The exit status is what ReportPass derives from the summary
 * and the stop signals. A note on stderr follows when failures meet a server other than the one
 * the journal names.
 */
#include "cli/UndoCli.h"

#include "cli/MemoryLog.h"
#include "cli/OptionParser.h"
#include "cli/Output.h"
#include "cli/PassReport.h"
#include "cli/RecordFile.h"
#include "cli/StopSignals.h"
#include "cli/TerminalProgress.h"
#include "commands/JournalChoice.h"
#include "commands/JournaledPass.h"
#include "directory/Environment.h"
#include "directory/platform/SystemHelp.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace lumeran::cli {

QString UndoUsage()
{
    // %1 takes the platform's text on stopping a pass, so that text sits just above the
    // exit-status line.
    return QCoreApplication::translate(
        "lumeran-cli",
        "usage: lumeran-cli undo [--server S] [--dry-run] [--journal J] [--in-flight N] JOURNAL\n"
        "\n"
        "Reads the journal of a rename pass (or its saved log) and, last first, gives each object\n"
        "the pass sent a rename for its old CN back, in its container.\n"
        "Each object is looked up first: one already back under its old name gives [-----]; one\n"
        "under neither name (renamed or deleted since) gives [ERROR] and is left alone, as does\n"
        "another object under the new name (the journal keeps each object's identity). A line\n"
        "no pass writes (not a CN, another container, the same name) gives [ERROR] and nothing\n"
        "is sent for it. A text that is neither a journal nor a pass's log is refused (exit 1), as\n"
        "is one with bytes that are no text (JOURNAL is read as rename reads its FILE).\n"
        "The result lines are those of a rename pass, and the undo keeps a journal of its own,\n"
        "so an undo can be undone.\n"
        "  --server S   directory server (default: the one in the journal's header, else as rename)\n"
        "  --dry-run    change nothing: write the lines a real undo would write\n"
        "  --journal J  write the undo's journal to J instead of the journal directory\n"
        "  --in-flight N  renames in flight at most, as for rename (default 32)\n"
        "%1"
        "Exit status as for rename.\n")
        .arg(platform::StopHelp());
}

int RunUndoCli(const QStringList& arguments)
{
    const QCommandLineOption server = ServerOption();
    const QCommandLineOption dryRun = DryRunOption();
    const QCommandLineOption journal = JournalOption();
    const QCommandLineOption inFlight = InFlightOption();
    OptionParser parser({server, dryRun, journal, inFlight});
    // When parseOrFinish already yields a status, the command ends with it before anything is
    // read.
    if (const std::optional<int> finished = parser.parseOrFinish(arguments, UndoUsage()))
        return *finished;
    // No value here means the --in-flight text was not a whole number from 1 up, which is a usage
    // error rather than a failure.
    const std::optional<int> depth = RenamesInFlight(parser, inFlight);
    if (!depth)
        return UsageError(QCoreApplication::translate("lumeran-cli", "--in-flight needs a whole number from 1 up"),
                          UndoUsage());
    const QStringList files = parser.positionalArguments();
    // Exactly one path is taken: none or two or more give the usage error and read nothing.
    if (files.size() != 1)
        return UsageError(QCoreApplication::translate("lumeran-cli", "one JOURNAL is needed"), UndoUsage());

    const QString source = files.first();
    const std::optional<QString> text = ReadInputText(source);
    // A source that cannot be read as text ends the command with the failure status, and nothing
    // is printed at this point.
    if (!text)
        return kExitFailure;
    const ParsedJournal parsed = ParseJournal(*text);
    // The reason carries %1 for the file's name, filled with the path as it was typed.
    if (const QString why = WhyNotUndone(parsed); !why.isEmpty()) {
        Print(stderr, QStringLiteral("lumeran-cli: ") + why.arg(source) + u'\n');
        return kExitFailure;
    }
    // A cut last line only warns: the undo goes on with what was parsed.
    if (parsed.lastLineCut)
        Print(stderr, QCoreApplication::translate("lumeran-cli",
                                                  "lumeran-cli: the last line of %1 is cut short, as when its pass "
                                                  "ends while writing it: it is read as far as it goes (an outcome cut "
                                                  "short counts as none, and its object is looked up)\n")
                          .arg(source));
    // A server other than the one the pass renamed on may explain the failures.
    const bool otherServer = parser.isSet(server) && parsed.server
        && parser.value(server).compare(*parsed.server, Qt::CaseInsensitive) != 0;
    // The default server is looked up only when neither the option nor the journal names one.
    const QString serverName = parser.isSet(server) ? parser.value(server)
        : parsed.server                             ? *parsed.server
                                                    : GetDefaultServer();

    MemoryLog log;
    // Echoing as lines are appended shows each result while the pass runs, not at its end.
    log.echoAppendedLinesTo(stdout);
    TerminalProgress progress;
    UndoOptions options;
    options.dryRun = parser.isSet(dryRun);
    options.inFlight = *depth;
    const StopSignals stop;
    // The lambda holds stop by reference; stop lives until this function returns, so it outlives
    // the pass that polls it.
    options.stopRequested = [&] { return stop.received() != 0; };
    // The source's absolute path is handed to the journaled undo so its journal names the journal
    // it read, and a relative path typed elsewhere still matches. With --journal unset, its value
    // is empty.
    const PassSummary summary
        = options.dryRun ? RunUndoCommand(serverName, parsed, log, progress, options)
                         : RunJournaledUndo(parser.value(journal), QFileInfo(source).absoluteFilePath(), serverName,
                                            parsed, log, progress, options);
    const int status = ReportPass(summary, options.dryRun, stop.received());
    // The note comes after the report, and only when --server differs from the header's server
    // ignoring case and something failed.
    if (otherServer && summary.failed > 0)
        Print(stderr, QCoreApplication::translate("lumeran-cli",
                                                  "lumeran-cli: the pass renamed on %1, as the journal's header names "
                                                  "it; --server named %2\n")
                          .arg(*parsed.server, serverName));
    return status;
}

} // namespace lumeran::cli
