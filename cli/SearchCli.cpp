/*
 * Runs the search command from the command line: its options become SearchInputs, each unset one
 * taking its default, and the shared search command fills a log in memory. The record lines are
 * printed to stdout only once the command has returned. A failure comes back as text and also ends
 * the log; that last line is held back from stdout and the failure goes to stderr instead, with
 * status 1.
 */
#include "cli/SearchCli.h"

#include "cli/MemoryLog.h"
#include "cli/NoPump.h"
#include "cli/Output.h"
#include "cli/OptionParser.h"
#include "cli/TerminalProgress.h"
#include "commands/Defaults.h"
#include "commands/SearchCommand.h"
#include "commands/StartValues.h"
#include "directory/Environment.h"
#include "directory/platform/SystemHelp.h"
#include "directory/SearchSession.h"

#include <QCoreApplication>

#include <optional>

namespace lumeran::cli {

namespace {

// Maps the --scope word to the directory's scope constant; any other word, including "Sub" with a
// capital, gives nothing.
std::optional<int> ScopeNumber(const QString& name)
{
    if (name == QStringLiteral("base"))
        return ScopeBase;
    if (name == QStringLiteral("one"))
        return ScopeOneLevel;
    if (name == QStringLiteral("sub"))
        return ScopeSubtree;
    return std::nullopt;
}

} // namespace

QString SearchUsage()
{
    // %1 is the default port, %2 the default filter and %3 the platform's text on how the search
    // binds.
    return QCoreApplication::translate(
        "lumeran-cli",
        "usage: lumeran-cli search [--server S] [--port N] [--base DN] [--filter F] [--scope base|one|sub]\n"
        "\n"
        "Searches the directory and writes one record line per object found, in the server's\n"
        "order: title;first name;last name;user ID;DN.\n"
        "Binds as %3.\n"
        "  --server S   directory server (default: the logon server or the domain's controller)\n"
        "  --port N     LDAP port of the search (default %1)\n"
        "  --base DN    search base (default: OU=TovrinAdm, in the server's primary domain)\n"
        "  --filter F   LDAP filter (default: %2)\n"
        "  --scope S    base, one or sub (default: sub)\n"
        "A search that could not be made or ended early, and objects that could not be read (they\n"
        "get no line), are told on standard error. Exit status: 0 when the search ended normally,\n"
        "found or not; 1 when it failed or an error ended it; 2 for bad usage.\n")
        .arg(QString::number(kDefaultPort), DefaultFilter(), platform::LogonHelp());
}

int RunSearchCli(const QStringList& arguments)
{
    const QCommandLineOption server = ServerOption();
    const QCommandLineOption port(QStringLiteral("port"), QString(), QStringLiteral("N"));
    const QCommandLineOption base(QStringLiteral("base"), QString(), QStringLiteral("DN"));
    // The last argument is the default value, so value(filter) gives DefaultFilter() when --filter
    // is absent.
    const QCommandLineOption filter(QStringLiteral("filter"), QString(), QStringLiteral("F"),
                                    DefaultFilter());
    const QCommandLineOption scope(QStringLiteral("scope"), QString(), QStringLiteral("S"));
    OptionParser parser({server, port, base, filter, scope});
    if (const std::optional<int> finished = parser.parseOrFinish(arguments, SearchUsage()))
        return *finished;
    // Search takes no FILE, so the first stray argument is named in the error.
    if (!parser.positionalArguments().isEmpty())
        return UsageError(QCoreApplication::translate("lumeran-cli", "unexpected argument %1").arg(parser.positionalArguments().first()), SearchUsage());

    SearchInputs inputs;
    inputs.server = parser.isSet(server) ? parser.value(server) : GetDefaultServer();
    // Without --port, inputs.port is left as SearchInputs sets it; with it, "63x" fails toInt and
    // is a usage error.
    if (parser.isSet(port)) {
        bool ok = false;
        inputs.port = parser.value(port).toInt(&ok);
        if (!ok)
            return UsageError(QCoreApplication::translate("lumeran-cli", "the port must be a number"), SearchUsage());
    }
    // The default base is derived from the server's primary domain, so it can only be worked out
    // once the server is chosen.
    inputs.base = parser.isSet(base) ? parser.value(base) : ProposedBase(PrimaryDomainDN(inputs.server));
    inputs.filter = parser.value(filter);
    if (parser.isSet(scope)) {
        const std::optional<int> scopeNumber = ScopeNumber(parser.value(scope));
        if (!scopeNumber)
            return UsageError(QCoreApplication::translate("lumeran-cli", "the scope is base, one or sub"), SearchUsage());
        inputs.scope = *scopeNumber;
    }

    MemoryLog log;
    TerminalProgress progress;
    NoPump pump;
    // The inputs are fixed before the call; the lambda hands back the same values each time it is
    // asked.
    const QString failure = RunSearchCommand([&] { return inputs; }, log, progress, pump);
    // Standard output holds what the window's log holds before the failure's line; the
    // failure goes to standard error, so a pipe gets the records alone.
    const qsizetype records = failure.isEmpty() ? log.lines().size() : log.lines().size() - 1;
    for (const QString& line : log.lines().first(records))
        Print(stdout, line + u'\n');
    if (failure.isEmpty())
        return kExitSuccess;
    // Flushed first, so the records come out before the failure's message when both streams go to
    // the same place.
    std::fflush(stdout);
    Print(stderr, QStringLiteral("lumeran-cli: ") + failure + u'\n');
    return kExitFailure;
}

} // namespace lumeran::cli
