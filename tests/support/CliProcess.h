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

// Writes input to its standard input, then waits for its end.
CliRun RunCliProcess(const QString& program, const QStringList& arguments, const QString& input = {},
                     const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// The lines that start with prefix, in order.
QStringList Matching(const QStringList& lines, const QString& prefix);

} // namespace lumeran::testing
