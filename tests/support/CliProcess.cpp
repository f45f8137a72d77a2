#include "tests/support/CliProcess.h"

#include <QProcess>

namespace lumeran::testing {

CliRun RunCliProcess(const QString& program, const QStringList& arguments, const QString& input,
                     const QProcessEnvironment& environment)
{
    QProcess cli;
    cli.setProcessEnvironment(environment);
    cli.start(program, arguments);
    cli.write(input.toUtf8());
    cli.closeWriteChannel();
    cli.waitForFinished(300000);
    CliRun run;
    run.exitCode = cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
    run.lines = QString::fromUtf8(cli.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    run.errors = QString::fromUtf8(cli.readAllStandardError());
    return run;
}

QStringList Matching(const QStringList& lines, const QString& prefix)
{
    QStringList found;
    for (const QString& line : lines) {
        if (line.startsWith(prefix))
            found << line;
    }
    return found;
}

} // namespace lumeran::testing
