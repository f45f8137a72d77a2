/*
 * Runs the rename command from the command line: it parses and checks the options, reads the
 * record lines, then hands them, with a log in memory, a terminal's progress and the stop signals,
 * to the shared rename command. A real pass goes through the journaled rename; a dry run goes
 * through the plain command, with a clash predictor bound to the same server. Result lines reach
 * stdout as the log receives them, and the summary and exit status come from ReportPass once the
 * pass has returned.
 */
#include "cli/RenameCli.h"

#include "cli/MemoryLog.h"
#include "cli/Output.h"
#include "cli/RecordFile.h"
#include "cli/OptionParser.h"
#include "cli/PassReport.h"
#include "cli/StopSignals.h"
#include "cli/TerminalProgress.h"
#include "commands/ClashPredictor.h"
#include "commands/JournaledPass.h"
#include "directory/Environment.h"
#include "directory/platform/SystemHelp.h"

#include <QCoreApplication>

#include <optional>

namespace lumeran::cli {

QString RenameUsage()
{
    // %1 takes the platform's text on how to stop a pass, placed just before the exit statuses.
    return QCoreApplication::translate(
        "lumeran-cli",
        "usage: lumeran-cli rename --formula F [--server S] [--dry-run] [--journal J] [--in-flight N] [FILE]\n"
        "\n"
        "Reads record lines from FILE (standard input when FILE is - or absent), renames each\n"
        "object whose CN changes under the formula, and writes the separator and one result line\n"
        "per object: [-----] unchanged, [MOVING] attempt, then [OK] or [ERROR] with code and message.\n"
        "  --formula F  the new CN, e.g. \"%USER_LAST_NAME% %USER_FIRST_NAME% (%USER_ID%)\"\n"
        "               placeholders: %USER_ID% %USER_FIRST_NAME% %USER_LAST_NAME% %USER_NAME% %USER_TITLE%\n"
        "               %ID% %FIRST_NAME% %LAST_NAME% %NAME% %TITLE%\n"
        "  --server S   directory server (default: the logon server or the domain's controller)\n"
        "  --dry-run    change nothing: write the [-----] and [MOVING] lines a real pass would write;\n"
        "               with a reachable server, also the [ERROR] line of each rename onto a name\n"
        "               already taken (a CN is unique in its container) or of an object not there\n"
        "  --journal J  write the pass's journal to J instead of the journal directory\n"
        "  --in-flight N  keep up to N renames in flight on the connection (default 32); 1 sends\n"
        "               each rename after the answer to the one before. The result lines are the\n"
        "               same, in the same order; a rename that shares a name with one in flight waits\n"
        "FILE is read by its byte order mark (UTF-8, UTF-16 little or big endian), else as UTF-8;\n"
        "a FILE with bytes that are no text in its encoding (a file saved in another code page)\n"
        "is refused whole, its first such line named: nothing is sent.\n"
        "Each [MOVING] line is on disk in the journal before its rename is sent; when the journal\n"
        "cannot be written, no rename is sent. A dry run keeps no journal. A summary goes to\n"
        "standard error.\n"
        "%1"
        "Exit status: 0 when every attempted rename succeeded, 1 when one failed or a dry run\n"
        "predicts a failure (or FILE could not be read or was refused, or the journal not\n"
        "written, or an error ended the pass), 2 for bad usage; a stopped pass's as above.\n")
        .arg(platform::StopHelp());
}

int RunRenameCli(const QStringList& arguments)
{
    const QCommandLineOption formula(QStringLiteral("formula"), QString(), QStringLiteral("F"));
    const QCommandLineOption server = ServerOption();
    const QCommandLineOption dryRun = DryRunOption();
    const QCommandLineOption journal = JournalOption();
    const QCommandLineOption inFlight = InFlightOption();
    // Each option object is kept for the isSet and value calls below.
    OptionParser parser({formula, server, dryRun, journal, inFlight});
    if (const std::optional<int> finished = parser.parseOrFinish(arguments, RenameUsage()))
        return *finished;
    // Checked only after parseOrFinish, so -h/--help works without a formula.
    if (!parser.isSet(formula))
        return UsageError(QCoreApplication::translate("lumeran-cli", "--formula is required"), RenameUsage());
    // Example: --in-flight 0 gives nothing and a usage error; no --in-flight at all gives the
    // default.
    const std::optional<int> depth = RenamesInFlight(parser, inFlight);
    if (!depth)
        return UsageError(QCoreApplication::translate("lumeran-cli", "--in-flight needs a whole number from 1 up"),
                          RenameUsage());
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return UsageError(QCoreApplication::translate("lumeran-cli", "only one FILE may be given"), RenameUsage());

    // With no FILE this is an empty string, which ReadRecordLines takes for standard input.
    const QString fileName = files.value(0);
    const std::optional<QStringList> lines = ReadRecordLines(fileName);
    // ReadRecordLines has already told the reason on stderr, so only the status is returned.
    if (!lines)
        return kExitFailure;
    // Chosen only after the input was read, so an unreadable file fails before the default server
    // is looked up.
    const QString serverName = parser.isSet(server) ? parser.value(server) : GetDefaultServer();

    const RenameInputs inputs{serverName, parser.value(formula), *lines};
    MemoryLog log;
    // Set before the pass starts, so each result line appears on stdout as soon as it is appended.
    log.echoAppendedLinesTo(stdout);
    TerminalProgress progress;
    RenameOptions options;
    options.dryRun = parser.isSet(dryRun);
    options.inFlight = *depth;
    // The predictor lives in this scope, so the pointer handed through options stays valid for the
    // whole pass; a real pass does not set it.
    std::optional<ClashPredictor> clashes;
    if (options.dryRun)
        options.clashes = &clashes.emplace(serverName);
    // Made just before the pass and undone when the function returns, so the handlers cover the
    // pass and its report.
    const StopSignals stop;
    // Captures stop by reference: the pass asks this to learn whether a stop signal has come.
    options.stopRequested = [&] { return stop.received() != 0; };
    // A dry run keeps no journal, so only a real pass goes through RunJournaledRename, with the
    // --journal value, empty when unset.
    const PassSummary summary = options.dryRun
        ? RunRenameCommand(inputs, log, progress, options)
        : RunJournaledRename(parser.value(journal), inputs, log, progress, options);
    // When the predictor could not reach the server it holds a system error code; the dry run then
    // predicted no clash, and the message says why.
    if (clashes && clashes->unreachable())
        Print(stderr, QCoreApplication::translate(
                          "lumeran-cli", "lumeran-cli: the server cannot be reached (%1): the dry run predicts no clash\n")
                          .arg(GetSystemMessage(quint32(*clashes->unreachable()))));
    // The signal is read after the pass, so one that came after the last rename was sent still
    // makes the status 128 plus the signal.
    return ReportPass(summary, options.dryRun, stop.received());
}

} // namespace lumeran::cli
