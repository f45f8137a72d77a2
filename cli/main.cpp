// lumeran-cli: the search, rename and undo commands without a window, for scripts and terminals.
#include "cli/OptionParser.h"
#include "cli/Output.h"
#include "cli/RenameCli.h"
#include "cli/SearchCli.h"
#include "cli/UndoCli.h"
#include "commands/InterfaceLanguage.h"
#include "directory/platform/SystemHelp.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>

using namespace lumeran;
using namespace lumeran::cli;

namespace {

// %1 is the platform's text on how every command binds; %2 is its text on the journal directory.
QString GeneralUsage()
{
    return QCoreApplication::translate(
        "lumeran-cli",
        "usage: lumeran-cli search [options]\n"
        "       lumeran-cli rename --formula F [options] [FILE]\n"
        "       lumeran-cli undo [options] JOURNAL\n"
        "       lumeran-cli --help | --version\n"
        "\n"
        "  search  lists one record line per object found: title;first name;last name;user ID;DN\n"
        "  rename  renames the objects of the record lines read from FILE (or standard input)\n"
        "          whose CN changes under the formula, and writes one result line per object\n"
        "  undo    gives the objects a pass renamed their old CN back, from its journal\n"
        "\n"
        "Every command binds as %1.\n"
        "Every real rename pass (and undo) keeps a journal, one file per pass named by its start\n"
        "time (UTC), in the journal directory:\n"
        "%2"
        "'lumeran-cli search --help', 'lumeran-cli rename --help' and 'lumeran-cli undo --help'\n"
        "tell more.\n")
        .arg(platform::LogonHelp(), platform::JournalDirectoryHelp());
}

// What --help and "help" print: the general usage, then each command's.
QString FullUsage()
{
    // The blank line between the parts separates each command's usage from the one before.
    return GeneralUsage() + u'\n' + SearchUsage() + u'\n' + RenameUsage() + u'\n' + UndoUsage();
}

// The arguments after the program's name; returns the exit status.
int Run(const QStringList& arguments)
{
    // Both -v and --version print the name and version.
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    OptionParser parser({version});
    // The command's own options follow its name: they are the command's to read.
    parser.stopAtFirstArgument();
    // The parse problem is kept but not reported yet: --help and --version are checked first, so
    // either still works beside a bad argument.
    const QString problem = parser.parse(arguments);
    if (parser.helpWanted()) {
        Print(stdout, FullUsage());
        return kExitSuccess;
    }
    if (parser.isSet(version)) {
        Print(stdout, QCoreApplication::applicationName() + u' ' + QCoreApplication::applicationVersion() + u'\n');
        return kExitSuccess;
    }
    if (!problem.isEmpty())
        return UsageError(problem, GeneralUsage());

    // The first positional argument is the command; everything after it is handed to that command
    // untouched.
    QStringList rest = parser.positionalArguments();
    if (rest.isEmpty())
        return UsageError(QCoreApplication::translate("lumeran-cli", "a command is needed"), GeneralUsage());
    const QString command = rest.takeFirst();
    // "help" as a command prints the same full usage as --help and exits with success.
    if (command == QStringLiteral("help")) {
        Print(stdout, FullUsage());
        return kExitSuccess;
    }
    if (command == QStringLiteral("search"))
        return RunSearchCli(rest);
    if (command == QStringLiteral("rename"))
        return RunRenameCli(rest);
    if (command == QStringLiteral("undo"))
        return RunUndoCli(rest);
    // Any other word is a usage error naming it, with the general usage only.
    return UsageError(QCoreApplication::translate("lumeran-cli", "unknown command %1").arg(command), GeneralUsage());
}

} // namespace

int main(int argc, char* argv[])
{
    // The application object must exist before InterfaceLanguage is built, since its constructor
    // throws without one.
    QCoreApplication app(argc, argv);
    // The standard streams are switched before anything is printed.
    UseBinaryStandardStreams();
    QCoreApplication::setApplicationName(QStringLiteral("lumeran-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LUMERAN_VERSION));
    try {
        // The language object lives for the whole run, so its translators stay installed while
        // every text is translated.
        const InterfaceLanguage language;
        return Run(QCoreApplication::arguments().mid(1));
    } catch (const std::exception& error) {
        // Flushing stdout first keeps lines already written ahead of the error on stderr.
        std::fflush(stdout);
        Print(stderr, QStringLiteral("lumeran-cli: ") + QString::fromUtf8(error.what()) + u'\n');
        return kExitFailure;
    }
}
