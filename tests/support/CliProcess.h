// Running lumeran-cli as a process in a test: its exit status, output lines and errors.
#pragma once

#include <QProcessEnvironment>
#include <QStringList>

namespace lumeran::testing {

struct CliRun {
    int exitCode = -1; // -1 when the process did not exit normally
    QStringList lines;
    QString errors;
};

// The lumeran-cli to run: the one built beside the suite, or the program the environment
// names in LUMERAN_TEST_CLI (the Windows one under Wine: tests/windows/wine-cli).
QString CliProgram(const QString& built,
                   const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// Writes input to its standard input, then waits for its end; runs CliProgram(program).
CliRun RunCliProcess(const QString& program, const QStringList& arguments, const QString& input = {},
                     const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// The lines that start with prefix, in order.
QStringList Matching(const QStringList& lines, const QString& prefix);

} // namespace lumeran::testing
