// Renames in flight against the real AD domain controller: passes run one rename at a
// time and with many in flight give the same directory, log and outcomes; a pass killed,
// or whose controller stops, with renames in flight is undone back to the start.
#include "tests/support/CliProcess.h"
#include "tests/support/ControllerFault.h"
#include "tests/support/TestDomain.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace lumeran::testing;
using namespace Qt::StringLiterals;

namespace {

QProcessEnvironment WithTicket(const QString& ccache)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!ccache.isEmpty())
        environment.insert(u"KRB5CCNAME"_s, ccache);
    return environment;
}

CliRun RunCli(const QStringList& arguments, const QString& input = {}, const QString& ccache = {})
{
    return RunCliProcess(QStringLiteral(LUMERAN_CLI_PATH), arguments, input, WithTicket(ccache));
}

QStringList Sorted(QStringList lines)
{
    lines.sort();
    return lines;
}

QString Bulk(int n, const QString& base)
{
    return u"CN=user%1,%2"_s.arg(n, 5, 10, QChar(u'0')).arg(base);
}

// A record line whose formula %USER_ID% gives newCn.
QString Record(const QString& dn, const QString& newCn)
{
    return u"T;G;F;%1;%2"_s.arg(newCn, dn);
}

} // namespace

class TestPipelineDomain : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void sameOutcomesAtAnyDepth_data();
    void sameOutcomesAtAnyDepth();
    void killedWithRenamesInFlight();
    void controllerStoppedWithRenamesInFlight_data();
    void controllerStoppedWithRenamesInFlight();

private:
    QStringList names();
    QStringList records(const QString& prefix);
    QByteArray startCli(QProcess& cli, const QStringList& arguments, const QStringList& records = {});
    TestDomain domain_;
    QTemporaryDir dir_;
};

void TestPipelineDomain::initTestCase()
{
    domain_ = TestDomain::fromEnvironment();
    if (domain_.server.isEmpty())
        QSKIP("needs the AD domain fixture (tests/fixtures/ad-domain)");
    QVERIFY(dir_.isValid());
    QVERIFY(domain_.bulkUsers >= 150);
}

// The DNs under the base, sorted.
QStringList TestPipelineDomain::names()
{
    return Sorted(TestDomain::ldapsearchDns(domain_.base, u"(objectClass=user)"_s));
}

void TestPipelineDomain::sameOutcomesAtAnyDepth_data()
{
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<bool>("asOperator");
    const QString& b = domain_.base;
    // Plain renames around each case, so that it goes with others in flight.
    auto around = [&](int first, const QStringList& middle) {
        QStringList records;
        for (int n = first; n < first + 20; ++n)
            records << Record(Bulk(n, b), u"P%1"_s.arg(n));
        records << middle;
        for (int n = first + 20; n < first + 40; ++n)
            records << Record(Bulk(n, b), u"P%1"_s.arg(n));
        return records;
    };
    auto cn = [](int n) { return u"user%1"_s.arg(n, 5, 10, QChar(u'0')); };
    QTest::newRow("plain") << around(1, {}) << false;
    QTest::newRow("chain: B takes a new name, then A takes B's old one")
        << around(1, {Record(Bulk(101, b), u"chained"_s), Record(Bulk(100, b), cn(101))}) << false;
    QTest::newRow("a name freed too late: A asks for B's name, then B takes a new one")
        << around(1, {Record(Bulk(100, b), cn(101)), Record(Bulk(101, b), u"freed"_s)}) << false;
    QTest::newRow("swap")
        << around(1, {Record(Bulk(100, b), u"swapping"_s), Record(Bulk(101, b), cn(100)),
                      Record(u"CN=swapping,"_s + b, cn(101))})
        << false;
    QTest::newRow("clashes with existing objects")
        << around(1, {Record(Bulk(100, b), cn(120)), Record(Bulk(101, b), u"P5"_s)}) << false;
    QTest::newRow("duplicates inside the pass")
        << around(1, {Record(Bulk(100, b), u"twice"_s), Record(Bulk(100, b), u"twice"_s),
                      Record(Bulk(101, b), u"twice"_s), Record(Bulk(102, b), u"other"_s),
                      Record(Bulk(102, b), u"other again"_s)})
        << false;
    QTest::newRow("access denied to a non-administrator") << around(1, {}) << true;
    // Reads of one container's objects go together: another container in between.
    const QString users = u"CN=Users,"_s + domain_.domainDn;
    QTest::newRow("objects of other containers in between")
        << around(1, {Record(u"CN=Guest,"_s + users, u"Guest P"_s), Record(Bulk(100, b), u"between"_s),
                      Record(u"CN=x,OU=Ghost,"_s + b, u"ghost"_s), Record(Bulk(101, b), u"after"_s)})
        << false;
}

void TestPipelineDomain::sameOutcomesAtAnyDepth()
{
    QFETCH(QStringList, records);
    QFETCH(bool, asOperator);
    const QStringList start = names();
    const QString ccache = asOperator ? domain_.userCcache : QString();
    QStringList logs;
    QStringList errors;
    QList<QStringList> directories;
    QList<int> exits;
    for (const QString& depth : {u"1"_s, u"32"_s}) {
        const QString journal = dir_.filePath(u"pass-%1-%2.journal"_s.arg(QTest::currentDataTag()).arg(depth));
        const CliRun pass = RunCli({u"rename"_s, u"--in-flight"_s, depth, u"--journal"_s, journal, u"--formula"_s,
                                    u"%USER_ID%"_s},
                                   records.join(u'\n'), ccache);
        logs << pass.lines.join(u'\n');
        errors << pass.errors;
        exits << pass.exitCode;
        directories << names();
        // Undone the same way, back to the start for the next depth.
        const CliRun undo = RunCli({u"undo"_s, u"--in-flight"_s, depth, u"--journal"_s, journal + u".undo"_s,
                                    journal});
        QVERIFY2(undo.exitCode == 0, qPrintable(undo.errors));
        QCOMPARE(names(), start);
    }
    QCOMPARE(logs.at(1), logs.at(0));
    QCOMPARE(errors.at(1), errors.at(0));
    QCOMPARE(exits.at(1), exits.at(0));
    QCOMPARE(directories.at(1), directories.at(0));
    if (asOperator)
        QVERIFY(logs.at(0).contains(u"(Code : 0x80070005)"_s));
    else
        QVERIFY(directories.at(0) != start);
}

// Record lines of 150 users whose formula %USER_ID% gives prefix and their number.
QStringList TestPipelineDomain::records(const QString& prefix)
{
    QStringList records;
    for (int n = 1; n <= 150; ++n)
        records << Record(Bulk(n, domain_.base), prefix + QString::number(n));
    return records;
}

// Starts lumeran-cli with 32 in flight; returns its output once 20 are renamed.
QByteArray TestPipelineDomain::startCli(QProcess& cli, const QStringList& arguments, const QStringList& records)
{
    cli.start(QStringLiteral(LUMERAN_CLI_PATH), QStringList{arguments.front(), u"--in-flight"_s, u"32"_s} + arguments.mid(1));
    cli.write(records.join(u'\n').toUtf8());
    cli.closeWriteChannel();
    QByteArray output;
    while (output.count("[OK]") < 20 && cli.waitForReadyRead(30000))
        output += cli.readAllStandardOutput();
    return output;
}

void TestPipelineDomain::killedWithRenamesInFlight()
{
    const QStringList start = names();
    const QString journal = dir_.filePath(u"killed.journal"_s);
    QProcess cli;
    startCli(cli, {u"rename"_s, u"--journal"_s, journal, u"--formula"_s, u"%USER_ID%"_s}, records(u"K"_s));
    cli.kill();
    QVERIFY(cli.waitForFinished(30000));
    QFile file(journal);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // Killed with attempts on disk whose outcomes it never wrote.
    QVERIFY2(text.count("[MOVING]") > text.count("[OK]") + text.count("[ERROR]"), text.constData());

    const CliRun undo = RunCli({u"undo"_s, u"--journal"_s, journal + u".undo"_s, journal});
    QVERIFY2(undo.exitCode == 0, qPrintable(undo.errors));
    QCOMPARE(names(), start);
}

void TestPipelineDomain::controllerStoppedWithRenamesInFlight_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("rename") << u"rename"_s;
    // Its look-ups go ahead of its renames: some are in flight too.
    QTest::newRow("undo") << u"undo"_s;
}

void TestPipelineDomain::controllerStoppedWithRenamesInFlight()
{
    QFETCH(QString, command);
    const QStringList atStart = names();
    const QString journal = dir_.filePath(u"stopped-%1.journal"_s.arg(command));
    const QStringList pass{u"rename"_s, u"--journal"_s, journal, u"--formula"_s, u"%USER_ID%"_s};
    QProcess cli;
    QByteArray output;
    if (command == u"undo"_s) {
        QCOMPARE(RunCli(pass, records(u"U"_s).join(u'\n')).exitCode, 0);
        output = startCli(cli, {u"undo"_s, u"--journal"_s, journal + u".undo"_s, journal});
    } else {
        output = startCli(cli, pass, records(u"S"_s));
    }
    {
        ControllerFault stopped(Fault::Stopped);
        QVERIFY(stopped.inEffect());
        QVERIFY(cli.waitForFinished(90000));
        output += cli.readAllStandardOutput();
        QVERIFY(stopped.end());
    }
    // Every record has its outcome line (undo's look-ups that failed, an [ERROR] line
    // without [MOVING]).
    QCOMPARE(cli.exitCode(), 1);
    QCOMPARE(output.count("[OK]") + output.count("[ERROR]") + output.count("[-----]"), 150);
    if (command == u"rename"_s)
        QCOMPARE(output.count("[MOVING]"), 150);
    // The renames in flight lost their connection, and say so: no time-out happened. The
    // undo below looks each of them up, as the server may have made it.
    QVERIFY2(output.contains("(Code : 0x800704D4)"), output.constData());
    QVERIFY2(!output.contains("(Code : 0x800705B4)"), output.constData());

    const CliRun undo = RunCli({u"undo"_s, u"--journal"_s, journal + u".again"_s, journal});
    QVERIFY2(undo.exitCode == 0, qPrintable(undo.errors + undo.lines.join(u'\n')));
    QCOMPARE(names(), atStart);
}

QTEST_MAIN(TestPipelineDomain)
#include "tst_pipeline_domain.moc"
