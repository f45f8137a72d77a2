#include "tests/support/CliProcess.h"

#include <QProcess>

namespace lumeran::testing {

QString CliProgram(const QString& built, const QProcessEnvironment& environment)
{
    const QString standIn = environment.value(QStringLiteral("LUMERAN_TEST_CLI"));
    return standIn.isEmpty() || !built.endsWith(QStringLiteral("lumeran-cli")) ? built : standIn;
}

CliRun RunCliProcess(const QString& program, const QStringList& arguments, const QString& input,
                     const QProcessEnvironment& environment)
{
    QProcess cli;
    cli.setProcessEnvironment(environment);
    cli.start(CliProgram(program, environment), arguments);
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
