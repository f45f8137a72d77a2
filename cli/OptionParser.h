// The options of lumeran-cli and of each of its commands, read with QCommandLineParser,
// and what went wrong said the same way everywhere.
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QStringList>

#include <optional>

namespace lumeran::cli {

// The options several commands share, spelt once: --server S, --dry-run, --journal J,
// --in-flight N.
QCommandLineOption ServerOption();
QCommandLineOption DryRunOption();
QCommandLineOption JournalOption();
QCommandLineOption InFlightOption();

// The value of --in-flight N when it is a whole number from 1 up; the default when it
// is not set; nothing when it is no such number.
std::optional<int> RenamesInFlight(const class OptionParser& parser, const QCommandLineOption& option);

class OptionParser {
public:
    // -h/--help comes with every option list.
    explicit OptionParser(const QList<QCommandLineOption>& options);

    // Everything from the first argument that is not an option on is left as it is
    // (a command's name, then that command's own options).
    void stopAtFirstArgument();

    // The arguments after the program's or the command's name. Empty on success, else
    // the problem in the user's words ("unknown option --x", "--port needs a value").
    QString parse(const QStringList& arguments);

    // A command's arguments parsed; when the command ends there, its exit status:
    // the usage on stdout for -h/--help, else the problem and the usage on stderr.
    std::optional<int> parseOrFinish(const QStringList& arguments, const QString& usage);

    bool helpWanted() const { return parser_.isSet(help_); }
    bool isSet(const QCommandLineOption& option) const { return parser_.isSet(option); }
    QString value(const QCommandLineOption& option) const { return parser_.value(option); }
    QStringList positionalArguments() const { return parser_.positionalArguments(); }

private:
    QCommandLineParser parser_;
    QCommandLineOption help_;
    QList<QCommandLineOption> options_;
};

} // namespace lumeran::cli
