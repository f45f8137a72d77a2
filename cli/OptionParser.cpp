/*
 * Spells the options the commands share once and wraps QCommandLineParser so that every command
 * parses alike, gets -h/--help with its own options and reports a bad argument in one short
 * sentence. A command builds an OptionParser from its option list, calls parseOrFinish with its
 * usage text, and when that returns nothing reads what it needs through isSet, value and
 * positionalArguments. parse names an unknown option first, then a value-taking option left last
 * without its value, and only then falls back to the parser's own error text.
 */
#include "cli/OptionParser.h"

#include "commands/Defaults.h"

#include "cli/Output.h"

#include <QCoreApplication>

#include <algorithm>

namespace lumeran::cli {

namespace {

// The option as it is written: --name, or -n for a one-letter name.
QString Written(const QString& name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

} // namespace

QCommandLineOption ServerOption()
{
    // The third argument is the value name: it makes --server take the argument after it as its
    // value.
    return QCommandLineOption(QStringLiteral("server"), QString(), QStringLiteral("S"));
}

QCommandLineOption DryRunOption()
{
    // No value name, so --dry-run is a plain switch.
    return QCommandLineOption(QStringLiteral("dry-run"));
}

QCommandLineOption JournalOption()
{
    return QCommandLineOption(QStringLiteral("journal"), QString(), QStringLiteral("J"));
}

QCommandLineOption InFlightOption()
{
    return QCommandLineOption(QStringLiteral("in-flight"), QString(), QStringLiteral("N"));
}

std::optional<int> RenamesInFlight(const OptionParser& parser, const QCommandLineOption& option)
{
    // Unset gives the default; set but no whole number from 1 up gives nothing, which the caller
    // turns into a usage error.
    if (!parser.isSet(option))
        return kDefaultRenamesInFlight;
    return ParseRenamesInFlight(parser.value(option));
}

OptionParser::OptionParser(const QList<QCommandLineOption>& options)
    : help_(QStringList{QStringLiteral("h"), QStringLiteral("help")})
    , options_(options)
{
    parser_.addOption(help_);
    parser_.addOptions(options_);
}

void OptionParser::stopAtFirstArgument()
{
    parser_.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
}

QString OptionParser::parse(const QStringList& arguments)
{
    // The parser takes the first argument for the program's name.
    if (parser_.parse(QStringList{QCoreApplication::applicationName()} + arguments))
        return {};
    // The first unknown option is named, even when the arguments hold other problems as well.
    const QStringList unknown = parser_.unknownOptionNames();
    if (!unknown.isEmpty())
        return QCoreApplication::translate("lumeran-cli", "unknown option %1").arg(Written(unknown.first()));
    // An option that takes a value takes the next argument, whatever it is: only the
    // last one can lack its value.
    const QString last = arguments.isEmpty() ? QString() : arguments.last();
    // Example: arguments ending in "--journal" match Written("journal"), and --journal has a value
    // name, so the answer is "--journal needs a value".
    const bool lastLacksValue = std::any_of(options_.cbegin(), options_.cend(), [&last](const QCommandLineOption& o) {
        if (o.valueName().isEmpty())
            return false;
        return std::any_of(o.names().cbegin(), o.names().cend(),
                           [&last](const QString& name) { return Written(name) == last; });
    });
    if (lastLacksValue)
        return QCoreApplication::translate("lumeran-cli", "%1 needs a value").arg(last);
    // Any other failure keeps the parser's own text.
    return parser_.errorText();
}

std::optional<int> OptionParser::parseOrFinish(const QStringList& arguments, const QString& usage)
{
    const QString problem = parse(arguments);
    // Checked before the problem, so when --help was read the usage goes to stdout with status 0
    // even if parse reported something.
    if (helpWanted()) {
        Print(stdout, usage);
        return kExitSuccess;
    }
    if (!problem.isEmpty())
        return UsageError(problem, usage);
    // Nothing tells the caller to go on with the command.
    return std::nullopt;
}

} // namespace lumeran::cli
