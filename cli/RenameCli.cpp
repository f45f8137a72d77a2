#include "cli/RenameCli.h"

#include "cli/MemoryLog.h"
#include "cli/Output.h"
#include "cli/RecordFile.h"
#include "cli/OptionParser.h"
#include "cli/TerminalProgress.h"
#include "commands/RenameCommand.h"
#include "directory/Environment.h"

#include <QCoreApplication>

#include <algorithm>

namespace lumeran::cli {

QString RenameUsage()
{
    return QCoreApplication::translate(
        "lumeran-cli",
        "usage: lumeran-cli rename --formula F [--server S] [--dry-run] [FILE]\n"
        "\n"
        "Reads record lines from FILE (standard input when FILE is - or absent), renames each\n"
        "object whose CN changes under the formula, and writes the separator and one result line\n"
        "per object: [-----] unchanged, [MOVING] attempt, then [OK] or [ERROR] with code and message.\n"
        "  --formula F  the new CN, e.g. \"%USER_LAST_NAME% %USER_FIRST_NAME% (%USER_ID%)\"\n"
        "               placeholders: %USER_ID% %USER_FIRST_NAME% %USER_LAST_NAME% %USER_NAME% %USER_TITLE%\n"
        "               %ID% %FIRST_NAME% %LAST_NAME% %NAME% %TITLE%\n"
        "  --server S   directory server (default: the logon server or the domain's controller)\n"
        "  --dry-run    change nothing: write the [-----] and [MOVING] lines a real pass would write\n"
        "Exit status: 0 when every attempted rename succeeded, 1 when one failed (or FILE could\n"
        "not be read, or an error ended the pass), 2 for bad usage.\n");
}

int RunRenameCli(const QStringList& arguments)
{
    const QCommandLineOption formula(QStringLiteral("formula"), QString(), QStringLiteral("F"));
    const QCommandLineOption server(QStringLiteral("server"), QString(), QStringLiteral("S"));
    const QCommandLineOption dryRun(QStringLiteral("dry-run"));
    OptionParser parser({formula, server, dryRun});
    if (const std::optional<int> finished = parser.parseOrFinish(arguments, RenameUsage()))
        return *finished;
    if (!parser.isSet(formula))
        return UsageError(QCoreApplication::translate("lumeran-cli", "--formula is required"), RenameUsage());
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return UsageError(QCoreApplication::translate("lumeran-cli", "only one FILE may be given"), RenameUsage());

    const QString fileName = files.value(0);
    const std::optional<QStringList> lines = ReadRecordLines(fileName);
    if (!lines) {
        Print(stderr, QCoreApplication::translate("lumeran-cli", "lumeran-cli: cannot read %1\n").arg(fileName));
        return kExitFailure;
    }
    const QString serverName = parser.isSet(server) ? parser.value(server) : GetDefaultServer();
    const QString formulaText = parser.value(formula);

    MemoryLog log;
    log.setLines(*lines);
    log.echoAppendedLinesTo(stdout);
    TerminalProgress progress;
    RenameOptions options;
    options.dryRun = parser.isSet(dryRun);
    RunRenameCommand(serverName, [&] { return formulaText; }, log, progress, options);

    const bool anyFailed = std::any_of(log.lines().cbegin() + lines->size(), log.lines().cend(),
                                       [](const QString& line) { return line.startsWith(QStringLiteral("[ERROR]")); });
    return anyFailed ? kExitFailure : kExitSuccess;
}

} // namespace lumeran::cli
