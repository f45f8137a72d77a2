// Journals and undo with lumeran-cli against the real AD domain controller: a pass
// and its undo, the undo of the undo, a killed pass, a name changed in between, a
// stopped pass, a dry run's clash predictions against the real pass, no rename without
// a journal, and a journal path beyond 260 characters.
#include "tests/support/CliProcess.h"
#include "tests/support/ControllerFault.h"
#include "tests/support/TestDomain.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace lumeran::testing;
using namespace Qt::StringLiterals;

namespace {

const QString kFormula = u"%USER_LAST_NAME% %USER_FIRST_NAME% (%USER_ID%)"_s;

QProcessEnvironment Environment(const QString& name = {}, const QString& value = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!name.isEmpty())
        environment.insert(name, value);
    return environment;
}

CliRun RunCli(const QStringList& arguments, const QString& input = {}, const QProcessEnvironment& environment = Environment())
{
    return RunCliProcess(QStringLiteral(LUMERAN_CLI_PATH), arguments, input, environment);
}

QStringList Sorted(QStringList lines)
{
    lines.sort();
    return lines;
}

// The record lines' DN fields: what a search shows of the directory's names.
QStringList Names(const QStringList& records)
{
    QStringList names;
    for (const QString& line : records)
        names << line.section(u';', 4);
    return Sorted(names);
}

// How many objects bear a name they did not bear before.
int Changed(const QStringList& before, const QStringList& after)
{
    const QStringList old = Names(before);
    int changed = 0;
    for (const QString& name : Names(after))
        changed += old.contains(name) ? 0 : 1;
    return changed;
}

// Starts a pass and returns its output once it has written that many [OK] lines.
QByteArray StartPass(QProcess& cli, const QString& journal, const QString& formula, const QStringList& input, int oks)
{
    cli.start(CliProgram(QStringLiteral(LUMERAN_CLI_PATH)), {u"rename"_s, u"--journal"_s, journal, u"--formula"_s, formula});
    cli.write(input.join(u'\n').toUtf8());
    cli.closeWriteChannel();
    QByteArray output;
    while (output.count("[OK]") < oks && cli.waitForReadyRead(30000))
        output += cli.readAllStandardOutput();
    return output;
}

QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestJournalDomain : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void passUndoAndUndoOfTheUndo();
    void killedPassIsUndoneFromItsJournal();
    void nameChangedSinceThePass();
    void stoppedPass_data();
    void stoppedPass();
    void signalWhileARenameIsOnTheWire_data();
    void signalWhileARenameIsOnTheWire();
    void undoRefusesWhatNoPassDid_data();
    void undoRefusesWhatNoPassDid();
    void dryRunPredictsTheRealPassClashes();
    void unreachableServerKeepsTheDryRunOffline_data();
    void unreachableServerKeepsTheDryRunOffline();
    void noJournalNoRename_data();
    void noJournalNoRename();
    void journalPathBeyond260Characters();
    void journalDiskFills_data();
    void journalDiskFills();
    void ticketLostDuringThePass();
    void noTicketNoJournalNamed();
    void undoSaysTheLastLineWasCut();
    void undoServerNote_data();
    void undoServerNote();
    void handMadeLineHoldingANul_data();
    void handMadeLineHoldingANul();

private:
    QStringList search();
    int renameTo(const QString& dn, const QString& cn);
    TestDomain domain_;
    QTemporaryDir dir_;
};

void TestJournalDomain::initTestCase()
{
    domain_ = TestDomain::fromEnvironment();
    if (domain_.server.isEmpty())
        QSKIP("needs the AD domain fixture (tests/fixtures/ad-domain)");
    QVERIFY(dir_.isValid());
}

QStringList TestJournalDomain::search()
{
    const CliRun run = RunCli({u"search"_s});
    return run.exitCode == 0 ? run.lines : QStringList();
}

void TestJournalDomain::passUndoAndUndoOfTheUndo()
{
    const QStringList before = search();
    QVERIFY(before.size() > 100);
    // The pass writes its journal in the journal directory, named by its start time.
    const QString state = dir_.filePath(u"state"_s);
    const CliRun pass = RunCli({u"rename"_s, u"--formula"_s, kFormula}, before.join(u'\n'),
                               Environment(u"XDG_STATE_HOME"_s, state));
    QCOMPARE(pass.exitCode, 0);
    QCOMPARE(Matching(pass.lines, u"[OK]"_s).size(), before.size());
    QVERIFY2(pass.errors.contains(u"%1 renamed, 0 unchanged, 0 failed, 0 lines skipped"_s.arg(before.size())),
             qPrintable(pass.errors));
    const QStringList journals = QDir(state + u"/lumeran/journal"_s).entryList(QDir::Files);
    QCOMPARE(journals.size(), 1);
    QVERIFY(journals.first().endsWith(u"Z.journal"_s));
    const QString journal = state + u"/lumeran/journal/"_s + journals.first();
    const QString text = ReadText(journal);
    QVERIFY(text.contains(u"\n# server: "_s + domain_.server + u'\n'));
    QVERIFY(text.contains(u"\n# formula: "_s + kFormula + u'\n'));
    QVERIFY(text.contains(u"\n# principal: Administrator@CORP.EXAMPLE.COM\n"_s));
    QVERIFY(text.contains(u"\n# identities: objectGUID\n"_s));
    // Every line of the log, the attempts sent together ahead of their outcomes, and
    // before each [MOVING] line the identity of its object, which the output does not show.
    QStringList journaled = text.split(u'\n', Qt::SkipEmptyParts);
    const QStringList identities = Matching(journaled, u"# objectGUID {"_s);
    QCOMPARE(identities.size(), before.size());
    journaled.removeIf([](const QString& line) { return line.startsWith(u"# objectGUID "_s); });
    journaled = journaled.mid(journaled.indexOf(pass.lines.first()));
    QCOMPARE(Sorted(journaled), Sorted(pass.lines));
    const QStringList renamed = search();
    QVERIFY(Names(renamed) != Names(before));

    // The undo takes the server from the journal's header and keeps a journal too.
    const QString undoJournal = dir_.filePath(u"undo.journal"_s);
    const CliRun undo = RunCli({u"undo"_s, u"--journal"_s, undoJournal, journal});
    QCOMPARE(undo.exitCode, 0);
    QCOMPARE(Matching(undo.lines, u"[OK]"_s).size(), before.size());
    QCOMPARE(Names(search()), Names(before));
    QVERIFY(ReadText(undoJournal).contains(u"\n# undo of: "_s + journal + u'\n'));

    // A second undo of the same journal finds every object back already.
    const CliRun again = RunCli({u"undo"_s, u"--dry-run"_s, journal});
    QCOMPARE(again.exitCode, 0);
    QCOMPARE(Matching(again.lines, u"[-----] "_s).size(), before.size());

    const CliRun redo = RunCli({u"undo"_s, u"--journal"_s, dir_.filePath(u"redo.journal"_s), undoJournal});
    QCOMPARE(redo.exitCode, 0);
    QCOMPARE(Names(search()), Names(renamed));
    QCOMPARE(RunCli({u"undo"_s, u"--journal"_s, dir_.filePath(u"back.journal"_s), dir_.filePath(u"redo.journal"_s)})
                 .exitCode,
             0);
    QCOMPARE(Names(search()), Names(before));
}

void TestJournalDomain::killedPassIsUndoneFromItsJournal()
{
    const QStringList before = search();
    const QString journal = dir_.filePath(u"killed.journal"_s);
    QProcess cli;
    StartPass(cli, journal, u"K %USER_ID%"_s, before, 20);
    cli.kill();
    QVERIFY(cli.waitForFinished(30000));
    const int changed = Changed(before, search());
    QVERIFY(changed >= 20);
    QVERIFY(changed < before.size());
    // Every rename that happened is in the journal.
    QVERIFY(ReadText(journal).count(u"[MOVING]"_s) >= changed);

    const CliRun undo = RunCli({u"undo"_s, u"--journal"_s, dir_.filePath(u"killed-undo.journal"_s), journal});
    QCOMPARE(undo.exitCode, 0);
    QCOMPARE(Matching(undo.lines, u"[OK]"_s).size(), changed);
    QCOMPARE(Names(search()), Names(before));
}

void TestJournalDomain::nameChangedSinceThePass()
{
    const QStringList before = search();
    const QString journal = dir_.filePath(u"changed.journal"_s);
    QCOMPARE(RunCli({u"rename"_s, u"--journal"_s, journal, u"--formula"_s, u"C %USER_ID%"_s}, before.join(u'\n')).exitCode, 0);
    // Someone renames jdoe again before the undo.
    const QString jdoe = u"Mr;John;Doe;jdoe;CN=C jdoe,"_s + domain_.base;
    QCOMPARE(RunCli({u"rename"_s, u"--journal"_s, dir_.filePath(u"other.journal"_s), u"--formula"_s, u"Elsewhere"_s}, jdoe)
                 .exitCode,
             0);

    const CliRun undo = RunCli({u"undo"_s, u"--journal"_s, dir_.filePath(u"changed-undo.journal"_s), journal});
    QCOMPARE(undo.exitCode, 1);
    QCOMPARE(Matching(undo.lines, u"[ERROR]"_s),
             QStringList{u"[ERROR]  \"CN=C jdoe,"_s + domain_.base
                         + u"\" / the object is under neither name: renamed or deleted since the pass, left as it is "
                           "(Code : 0x80072030)"_s});
    QCOMPARE(Matching(undo.lines, u"[OK]"_s).size(), before.size() - 1);
    QVERIFY(undo.errors.contains(u"%1 renamed, 0 unchanged, 1 failed"_s.arg(before.size() - 1)));
    QStringList expected = Names(before);
    expected.replace(expected.indexOf(u"CN=jdoe,"_s + domain_.base), u"CN=Elsewhere,"_s + domain_.base);
    QCOMPARE(Names(search()), Sorted(expected));
    // Put jdoe back for the tests that follow.
    QCOMPARE(RunCli({u"undo"_s, u"--journal"_s, dir_.filePath(u"other-undo.journal"_s), dir_.filePath(u"other.journal"_s)})
                 .exitCode,
             0);
    QCOMPARE(RunCli({u"rename"_s, u"--journal"_s, dir_.filePath(u"jdoe.journal"_s), u"--formula"_s, u"jdoe"_s},
                    u"Mr;John;Doe;jdoe;CN=C jdoe,"_s + domain_.base)
                 .exitCode,
             0);
    QCOMPARE(Names(search()), Names(before));
}

// Gives the object that CN with a pass of its own.
int TestJournalDomain::renameTo(const QString& dn, const QString& cn)
{
    static int passes = 0;
    const QString journal = dir_.filePath(u"by-hand-%1.journal"_s.arg(++passes));
    return RunCli({u"rename"_s, u"--journal"_s, journal, u"--formula"_s, cn}, u"T;G;S;id;"_s + dn).exitCode;
}

void TestJournalDomain::undoRefusesWhatNoPassDid_data()
{
    QTest::addColumn<QString>("kind");   // what is done to the journal of a real pass
    QTest::addColumn<QString>("forged"); // lines added to it; %B the base, %D the domain
    QTest::addColumn<QString>("said");
    const QString error = u"[ERROR]  \""_s;
    QTest::newRow("an OU") << u"forged"_s << u"[MOVING] \"OU=Gone,%D\" -> \"%B\"\n[OK]     \"%B\"\n"_s
                           << error + u"OU=Gone,%D\" / a pass renames only names that start with CN=, nothing done "
                                      "(Code : 0x8007000D)"_s;
    QTest::newRow("another container")
        << u"forged"_s << u"[MOVING] \"CN=Moved,CN=Users,%D\" -> \"CN=user00003,%B\"\n[OK]     \"CN=user00003,%B\"\n"_s
        << error + u"CN=Moved,CN=Users,%D\" / the two names are in different containers, and a pass never moves an "
                   "object, nothing done (Code : 0x8007000D)"_s;
    QTest::newRow("a DN without CN=")
        << u"forged"_s << u"[MOVING] \"cn=nobody,%B\" -> \"CN=user00004,%B\"\n[OK]     \"CN=user00004,%B\"\n"_s
        << error + u"cn=nobody,%B\" / a pass renames only names that start with CN=, nothing done (Code : 0x8007000D)"_s;
    QTest::newRow("the same name")
        << u"forged"_s << u"[MOVING] \"CN=USER00005,%B\" -> \"CN=user00005,%B\"\n[OK]     \"CN=user00005,%B\"\n"_s
        << error + u"CN=USER00005,%B\" / the two names are the same, and a pass renames only a name that changes, "
                   "nothing done (Code : 0x8007000D)"_s;
    QTest::newRow("an object the pass never renamed")
        << u"forged"_s << u"[MOVING] \"CN=nobody,%B\" -> \"CN=user00007,%B\"\n[OK]     \"CN=user00007,%B\"\n"_s
        << error + u"CN=nobody,%B\" / the journal holds no identity for this object, so the pass did not rename it, "
                   "nothing done (Code : 0x8007000D)"_s;
    QTest::newRow("another object under the new name")
        << u"replaced"_s << QString()
        << error + u"CN=R u00001,%B\" / another object is under the new name now: the one the pass renamed was moved "
                   "or renamed since, left as it is (Code : 0x80072030)"_s;
    QTest::newRow("not a journal") << u"not a journal"_s << QString()
                                   << u"is neither a rename journal nor the log of a rename pass: nothing undone"_s;
}

// Undo renames back only what a pass could have renamed, and only the object it renamed:
// every other line gets its [ERROR] and nothing is sent for it.
void TestJournalDomain::undoRefusesWhatNoPassDid()
{
    QFETCH(QString, kind);
    QFETCH(QString, forged);
    QFETCH(QString, said);
    const auto filled = [&](QString text) {
        return text.replace(u"%B"_s, domain_.base).replace(u"%D"_s, domain_.domainDn);
    };
    const QStringList before = search();
    const QString user1 = u"CN=user00001,"_s + domain_.base;
    const QString renamed = u"CN=R u00001,"_s + domain_.base;
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
    const QString journal = dir_.filePath(tag + u".journal"_s);
    QCOMPARE(RunCli({u"rename"_s, u"--journal"_s, journal, u"--formula"_s, u"R %USER_ID%"_s}, u"T;G;S;u00001;"_s + user1)
                 .exitCode,
             0);
    if (kind == u"forged"_s) {
        QFile file(journal);
        QVERIFY(file.open(QIODevice::Append));
        file.write(filled(forged).toUtf8());
    } else if (kind == u"replaced"_s) {
        // Someone renames the object away, and gives its new name to another.
        QCOMPARE(renameTo(renamed, u"Away"_s), 0);
        QCOMPARE(renameTo(u"CN=user00002,"_s + domain_.base, u"R u00001"_s), 0);
    } else {
        QFile file(journal);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("Some notes\nof no pass\n");
    }
    const QStringList atUndo = search();

    const CliRun undo = RunCli({u"undo"_s, u"--journal"_s, dir_.filePath(tag + u"-undo.journal"_s), journal});
    QCOMPARE(undo.exitCode, 1);
    QVERIFY2((undo.lines.join(u'\n') + undo.errors).contains(filled(said)), qPrintable(undo.lines.join(u'\n') + undo.errors));
    if (kind == u"forged"_s) {
        // The real rename is undone, the forged line changes nothing; the server was the
        // header's own, so the summary says nothing of servers.
        QCOMPARE(Matching(undo.lines, u"[OK]"_s), QStringList{u"[OK]     \""_s + user1 + u'"'});
        QCOMPARE(Matching(undo.lines, u"[MOVING]"_s).size(), 1);
        QVERIFY2(!undo.errors.contains(u"header names"_s), qPrintable(undo.errors));
        QCOMPARE(Names(search()), Names(before));
        return;
    }
    QCOMPARE(Matching(undo.lines, u"[MOVING]"_s), QStringList());
    QCOMPARE(Names(search()), Names(atUndo));
    if (kind == u"replaced"_s) {
        QCOMPARE(renameTo(renamed, u"user00002"_s), 0);
        QCOMPARE(renameTo(u"CN=Away,"_s + domain_.base, u"user00001"_s), 0);
    } else {
        QCOMPARE(renameTo(renamed, u"user00001"_s), 0);
    }
    QCOMPARE(Names(search()), Names(before));
}

void TestJournalDomain::stoppedPass_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("consoleEvent"); // Windows' own, instead of a signal: break, close
    QTest::addColumn<int>("exitCode"); // -1: the system ends the process, with a status of its own
    QTest::addColumn<QString>("name");
    QTest::newRow("SIGINT") << int(SIGINT) << QString() << 130 << u"SIGINT"_s;
    QTest::newRow("SIGTERM") << int(SIGTERM) << QString() << 143 << u"SIGTERM"_s;
    // Windows counts Ctrl+Break and a closed console as Ctrl+C; the console's owner ends
    // the process once the handler of a closed console returns.
    QTest::newRow("Ctrl+Break") << 0 << u"break"_s << 130 << u"SIGINT"_s;
    QTest::newRow("console closed") << 0 << u"close"_s << -1 << u"SIGINT"_s;
}

void TestJournalDomain::stoppedPass()
{
    QFETCH(int, signal);
    QFETCH(QString, consoleEvent);
    QFETCH(int, exitCode);
    QFETCH(QString, name);
    // The program that sends a console event to the Windows lumeran-cli under Wine
    // (tests/windows/wine-console-event, given by run-domain-suites.sh).
    const QString sendEvent = qEnvironmentVariable("LUMERAN_TEST_CONSOLE_EVENT");
    if (!consoleEvent.isEmpty() && sendEvent.isEmpty())
        QSKIP("a console event needs the Windows lumeran-cli (tests/windows/run-domain-suites.sh)");
    const QStringList before = search();
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(u'+', u'-').replace(u' ', u'-');
    const QString journal = dir_.filePath(tag + u".journal"_s);
    QProcess cli;
    QByteArray output = StartPass(cli, journal, u"S %USER_ID%"_s, before, 5);
    if (consoleEvent.isEmpty())
        ::kill(pid_t(cli.processId()), signal);
    else
        QCOMPARE(QProcess::execute(sendEvent, {consoleEvent}), 0);
    QVERIFY(cli.waitForFinished(60000));
    output += cli.readAllStandardOutput();
    const QString errors = QString::fromUtf8(cli.readAllStandardError());
    if (exitCode >= 0) {
        QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
        QCOMPARE(cli.exitCode(), exitCode);
    }

    // Every rename sent is in the journal with its outcome, and only those were made.
    const QString written = ReadText(journal);
    const int sent = int(written.count(u"[MOVING]"_s));
    QCOMPARE(written.count(u"[OK]"_s), sent);
    QVERIFY(sent < before.size());
    QCOMPARE(Changed(before, search()), sent);
    // The rename in flight completed and was written; nothing after it was sent.
    const QStringList lines = QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts);
    const QStringList moving = Matching(lines, u"[MOVING]"_s);
    QCOMPARE(moving.size(), sent);
    QCOMPARE(Matching(lines, u"[OK]"_s).size(), moving.size());
    QVERIFY(lines.last().startsWith(u"[OK]"_s));
    QVERIFY2(errors.contains(u"stopped by %1: %2 record lines not attempted"_s.arg(name).arg(before.size() - moving.size())),
             qPrintable(errors));

    QCOMPARE(RunCli({u"undo"_s, u"--journal"_s, dir_.filePath(tag + u"-undo.journal"_s), journal}).exitCode, 0);
    QCOMPARE(Names(search()), Names(before));
}

void TestJournalDomain::signalWhileARenameIsOnTheWire_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("rename, SIGINT") << u"rename"_s << int(SIGINT) << 130;
    QTest::newRow("rename, SIGTERM") << u"rename"_s << int(SIGTERM) << 143;
    QTest::newRow("undo, SIGINT") << u"undo"_s << int(SIGINT) << 130;
    QTest::newRow("undo, SIGTERM") << u"undo"_s << int(SIGTERM) << 143;
}

// The controller is held (SIGSTOP) while a rename is on the wire, the pass gets the
// signal while it waits for the answer, then the controller answers: the outcome line
// is the directory's, and undo puts every object back.
void TestJournalDomain::signalWhileARenameIsOnTheWire()
{
    QFETCH(QString, command);
    QFETCH(int, signal);
    QFETCH(int, exitCode);
    const QStringList before = search();
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(u", "_s, u"-"_s);
    const QString passJournal = dir_.filePath(tag + u".journal"_s);
    QStringList arguments;
    if (command == u"undo"_s) {
        // A whole pass first, then its undo is the process signalled.
        QCOMPARE(RunCli({u"rename"_s, u"--journal"_s, passJournal, u"--formula"_s, u"W %USER_ID%"_s}, before.join(u'\n'))
                     .exitCode,
                 0);
        arguments = QStringList{u"undo"_s, u"--journal"_s, dir_.filePath(tag + u"-undo.journal"_s), passJournal};
    } else {
        arguments = QStringList{u"rename"_s, u"--journal"_s, passJournal, u"--formula"_s, u"W %USER_ID%"_s};
    }
    const QStringList atStart = search();

    QProcess cli;
    cli.start(CliProgram(QStringLiteral(LUMERAN_CLI_PATH)), arguments);
    cli.write(before.join(u'\n').toUtf8());
    cli.closeWriteChannel();
    QByteArray output;
    while (output.count("[OK]") < 3 && cli.waitForReadyRead(30000))
        output += cli.readAllStandardOutput();
    // The journal has the [MOVING] lines of the renames sent before they are sent, their
    // outcomes once answered: the controller is held while it has more attempts than
    // outcomes, and again when the answers came first.
    const QString journal = command == u"undo"_s ? arguments.at(2) : passJournal;
    const auto sent = [&] {
        QFile file(journal);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray text = file.readAll();
        return text.count("[MOVING]") > text.count("[OK]") + text.count("[ERROR]");
    };
    bool caught = false;
    for (int attempt = 0; attempt < 50 && !caught && cli.state() == QProcess::Running; ++attempt) {
        while (!sent() && cli.state() == QProcess::Running) {
            cli.waitForReadyRead(20);
            output += cli.readAllStandardOutput();
        }
        ControllerFault frozen(Fault::Frozen);
        QVERIFY(frozen.inEffect());
        QTest::qWait(300);
        output += cli.readAllStandardOutput();
        if (!sent())
            continue;
        caught = true;
        ::kill(pid_t(cli.processId()), signal);
        QTest::qWait(500);
        QVERIFY(cli.state() == QProcess::Running);
    }
    QVERIFY(caught);
    QVERIFY(cli.waitForFinished(60000));
    output += cli.readAllStandardOutput();
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(cli.exitCode(), exitCode);

    const QStringList lines = QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts);
    const QStringList moving = Matching(lines, u"[MOVING]"_s);
    QCOMPARE(Matching(lines, u"[ERROR]"_s), QStringList());
    QCOMPARE(Matching(lines, u"[OK]"_s).size(), moving.size());
    QCOMPARE(Changed(atStart, search()), int(moving.size()));

    if (command == u"undo"_s)
        QCOMPARE(RunCli({u"undo"_s, u"--journal"_s, dir_.filePath(tag + u"-redo.journal"_s), passJournal}).exitCode, 0);
    else
        QCOMPARE(RunCli({u"undo"_s, u"--journal"_s, dir_.filePath(tag + u"-undo.journal"_s), passJournal}).exitCode, 0);
    QCOMPARE(Names(search()), Names(before));
}

void TestJournalDomain::dryRunPredictsTheRealPassClashes()
{
    // Many users share a few titles; some titles name another user's current CN, which
    // is free only once that user is renamed earlier in the pass; one line repeats.
    const QStringList before = search();
    QStringList input;
    for (qsizetype i = 0; i < before.size(); ++i) {
        QString line = before.at(i);
        const QString title = i % 7 == 0 ? before.at((i + 3) % before.size()).section(u';', 4).section(u',', 0, 0).mid(3)
                                          : i % 7 == 1 ? before.at(i > 10 ? i - 10 : i + 10).section(u';', 4).section(u',', 0, 0).mid(3)
                                                       : u"Group %1"_s.arg(i % 5);
        input << title + line.mid(line.indexOf(u';'));
    }
    input << input.at(2);
    const QStringList formula{u"--formula"_s, u"%USER_TITLE%"_s};
    const CliRun dry = RunCli(QStringList{u"rename"_s, u"--dry-run"_s} + formula, input.join(u'\n'));
    QCOMPARE(dry.exitCode, 1); // as the real pass will
    QCOMPARE(Names(search()), Names(before));
    const CliRun pass = RunCli(QStringList{u"rename"_s, u"--journal"_s, dir_.filePath(u"clash.journal"_s)} + formula,
                               input.join(u'\n'));
    QCOMPARE(pass.exitCode, 1);
    QVERIFY(Matching(pass.lines, u"[ERROR]"_s).size() > before.size() / 2);
    QCOMPARE(dry.lines, pass.lines.filter(QRegularExpression(u"^(?!\\[OK\\])"_s)));
    // The renames the directory refused changed nothing: the undo passes over them, with
    // no look-up and no failure.
    const CliRun undo
        = RunCli({u"undo"_s, u"--journal"_s, dir_.filePath(u"clash-undo.journal"_s), dir_.filePath(u"clash.journal"_s)});
    QCOMPARE(undo.exitCode, 0);
    QCOMPARE(Matching(undo.lines, u"[ERROR]"_s), QStringList());
    QCOMPARE(Matching(undo.lines, u"[-----]"_s), QStringList());
    QVERIFY2(undo.errors.contains(u"%1 renamed, 0 unchanged, 0 failed, %2 lines skipped"_s
                                      .arg(Matching(pass.lines, u"[OK]"_s).size())
                                      .arg(Matching(pass.lines, u"[ERROR]"_s).size())),
             qPrintable(undo.errors));
    QCOMPARE(Names(search()), Names(before));
}

void TestJournalDomain::unreachableServerKeepsTheDryRunOffline_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("said");
    QTest::newRow("English") << u"C.UTF-8"_s
                             << QStringList{u"cannot be reached"_s, u"dry run: 3 to rename, 0 unchanged"_s};
    QTest::newRow("French") << u"fr_FR.UTF-8"_s
                            << QStringList{u"injoignable"_s, u"passage \u00E0 blanc : 3 \u00E0 renommer, 0 inchang"_s};
}

void TestJournalDomain::unreachableServerKeepsTheDryRunOffline()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, said);
    const CliRun dry = RunCli({u"rename"_s, u"--dry-run"_s, u"--server"_s, u"127.0.0.1:1"_s, u"--formula"_s, u"Same"_s},
                              search().mid(0, 3).join(u'\n'), Environment(u"LC_ALL"_s, locale));
    QCOMPARE(dry.exitCode, 0);
    QCOMPARE(Matching(dry.lines, u"[MOVING]"_s).size(), 3);
    QCOMPARE(Matching(dry.lines, u"[ERROR]"_s), QStringList());
    for (const QString& text : said)
        QVERIFY2(dry.errors.contains(text), qPrintable(dry.errors));
}

void TestJournalDomain::noJournalNoRename_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("stateHome");
    QTest::addColumn<QString>("reason");
    QTest::newRow("journal directory cannot be made") << QStringList() << u"/dev/null/state"_s << u"/dev/null/state"_s;
    QTest::newRow("full disk") << QStringList{u"--journal"_s, u"/dev/full"_s} << QString() << u"/dev/full"_s;
}

void TestJournalDomain::noJournalNoRename()
{
    QFETCH(QStringList, options);
    QFETCH(QString, stateHome);
    QFETCH(QString, reason);
    const QStringList before = search();
    const CliRun pass = RunCli(QStringList{u"rename"_s, u"--formula"_s, u"N %USER_ID%"_s} + options, before.join(u'\n'),
                               stateHome.isEmpty() ? Environment() : Environment(u"XDG_STATE_HOME"_s, stateHome));
    QCOMPARE(pass.exitCode, 1);
    // The journal is made just before the first rename would be sent: the separator is out.
    QCOMPARE(pass.lines, QStringList{QString(112, u'#')});
    QVERIFY2(pass.errors.contains(reason), qPrintable(pass.errors));
    QCOMPARE(search(), before);
}

// A journal deep in folders, its path longer than Windows' 260 characters: written, and
// undone from.
void TestJournalDomain::journalPathBeyond260Characters()
{
    QString folder = dir_.filePath(u"deep"_s);
    while (folder.size() < 300)
        folder += u"/a-folder-with-a-rather-long-name"_s;
    QVERIFY(QDir().mkpath(folder));
    const QString journal = folder + u"/pass.journal"_s;
    const QStringList before = search();
    const QStringList records = before.mid(0, 3);
    const CliRun pass = RunCli({u"rename"_s, u"--journal"_s, journal, u"--formula"_s, u"Deep %USER_ID%"_s},
                               records.join(u'\n'));
    QCOMPARE(pass.exitCode, 0);
    QCOMPARE(Matching(pass.lines, u"[OK]"_s).size(), records.size());
    QCOMPARE(ReadText(journal).count(u"[MOVING]"_s), records.size());
    const CliRun undo = RunCli({u"undo"_s, u"--journal"_s, folder + u"/undo.journal"_s, journal});
    QCOMPARE(undo.exitCode, 0);
    QCOMPARE(Matching(undo.lines, u"[OK]"_s).size(), records.size());
    QCOMPARE(Names(search()), Names(before));
}

void TestJournalDomain::journalDiskFills_data()
{
    QTest::addColumn<bool>("fullAtStart");
    QTest::newRow("during the pass") << false;
    QTest::newRow("at its start") << true;
}

// A small tmpfs in the test's own mount namespace holds the journal: the lines of a
// few dozen renames fit, the zeros written ahead of them do not.
void TestJournalDomain::journalDiskFills()
{
    QFETCH(bool, fullAtStart);
    const QStringList before = search();
    const QString disk = dir_.filePath(u"small-disk-%1"_s.arg(fullAtStart));
    QVERIFY(QDir().mkpath(disk));
    QCOMPARE(QProcess::execute(u"mount"_s, {u"-t"_s, u"tmpfs"_s, u"-o"_s, u"size=16k"_s, u"tmpfs"_s, disk}), 0);
    const auto unmount = qScopeGuard([&] { QProcess::execute(u"umount"_s, {disk}); });
    if (fullAtStart) {
        QFile filler(disk + u"/filler"_s);
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        for (int i = 0; i < 64 && filler.write(QByteArray(1024, 'x')) == 1024; ++i) {
        }
        QVERIFY(filler.size() < 64 * 1024);
    }
    const QString journal = disk + u"/pass.journal"_s;
    const CliRun pass = RunCli({u"rename"_s, u"--journal"_s, journal, u"--formula"_s, u"F %USER_ID%"_s}, before.join(u'\n'));
    QCOMPARE(pass.exitCode, 1);
    QVERIFY2(pass.errors.contains(journal), qPrintable(pass.errors));
    const int changed = Changed(before, search());
    if (fullAtStart) {
        // The journal is created just before the first rename: no rename was sent.
        QCOMPARE(Matching(pass.lines, u"[MOVING]"_s), QStringList());
        QCOMPARE(changed, 0);
        QVERIFY(!QFile::exists(journal));
        return;
    }
    // Every rename made is in the output, with its outcome; then the summary and the
    // count of record lines not attempted.
    const QStringList oks = Matching(pass.lines, u"[OK]"_s);
    QVERIFY2(changed > 10 && changed < before.size(), qPrintable(QString::number(changed)));
    QCOMPARE(int(oks.size()), changed);
    QCOMPARE(Matching(pass.lines, u"[MOVING]"_s).size(), oks.size());
    QVERIFY2(pass.errors.contains(u"%1 renamed, 0 unchanged, 0 failed"_s.arg(changed)), qPrintable(pass.errors));
    QVERIFY2(pass.errors.contains(u"%1 record lines not attempted"_s.arg(before.size() - changed)), qPrintable(pass.errors));

    const CliRun undo = RunCli({u"undo"_s, u"--journal"_s, dir_.filePath(u"disk-undo.journal"_s), journal});
    QCOMPARE(undo.exitCode, 0);
    QCOMPARE(Names(search()), Names(before));
}

// The ticket cache goes away while the pass is held (SIGSTOP) and the controller
// restarts, ending the kept session: the records that follow need a new bind, which
// has no ticket. (The test domain's KDC gives no service ticket from a ticket-granting
// ticket of less than about three minutes, so a ticket that expires would make this
// test last that long.)
void TestJournalDomain::ticketLostDuringThePass()
{
    const QStringList before = search();
    const QString ccache = dir_.filePath(u"lost-ticket"_s);
    QVERIFY(QFile::copy(domain_.adminCcache.mid(domain_.adminCcache.indexOf(u':') + 1), ccache));
    const QString journal = dir_.filePath(u"ticket.journal"_s);
    QProcess cli;
    cli.setProcessEnvironment(Environment(u"KRB5CCNAME"_s, u"FILE:"_s + ccache));
    QByteArray output = StartPass(cli, journal, u"E %USER_ID%"_s, before, 3);
    QVERIFY2(cli.processId() > 0, cli.readAllStandardError().constData());
    ::kill(pid_t(cli.processId()), SIGSTOP);
    QVERIFY(QFile::remove(ccache));
    {
        ControllerFault restarted(Fault::Stopped);
        QVERIFY(restarted.inEffect());
    }
    ::kill(pid_t(cli.processId()), SIGCONT);
    QVERIFY(cli.waitForFinished(120000));
    output += cli.readAllStandardOutput();
    const QString errors = QString::fromUtf8(cli.readAllStandardError());
    QCOMPARE(cli.exitCode(), 1);

    // Every record after the refusal fails with the ticket's reason; the summary tells the way out.
    const QStringList lines = QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts);
    const QStringList failed = Matching(lines, u"[ERROR]"_s);
    const QStringList refused
        = failed.filter(u"/ No Kerberos ticket is available for your account. (Code : 0x8009030E)"_s);
    // The renames in flight when the session ended (32 at most) never got their answer:
    // uncertain, as the server may have made them; the connection was lost, no time-out.
    const QStringList uncertain
        = failed.filter(u"/ The connection to the server was lost before it answered; it may have made the change all "
                        "the same. (Code : 0x800704D4)"_s);
    QVERIFY2(uncertain.size() <= 32 && refused.size() + uncertain.size() >= failed.size() - 1
                 && refused.size() > before.size() / 2,
             qPrintable(failed.join(u'\n')));
    QCOMPARE(failed.filter(u"(Code : 0x800705B4)"_s), QStringList());
    QCOMPARE(Matching(lines, u"[OK]"_s).size() + failed.size(), before.size());
    QVERIFY2(errors.contains(u"kinit"_s), qPrintable(errors));

    const CliRun undo = RunCli({u"undo"_s, u"--journal"_s, dir_.filePath(u"ticket-undo.journal"_s), journal});
    QCOMPARE(undo.exitCode, 0);
    QCOMPARE(Names(search()), Names(before));
}

// A pass that starts without a ticket sends nothing and writes no journal: its summary
// names none.
void TestJournalDomain::noTicketNoJournalNamed()
{
    const QStringList before = search();
    const QString state = dir_.filePath(u"no-ticket-state"_s);
    QProcessEnvironment environment = Environment(u"XDG_STATE_HOME"_s, state);
    environment.insert(u"KRB5CCNAME"_s, u"FILE:"_s + dir_.filePath(u"no-such-ticket"_s));
    const CliRun pass = RunCli({u"rename"_s, u"--formula"_s, u"T %USER_ID%"_s}, before.mid(0, 5).join(u'\n'), environment);
    QCOMPARE(pass.exitCode, 1);
    QCOMPARE(Matching(pass.lines, u"[OK]"_s), QStringList());
    QCOMPARE(QDir(state + u"/lumeran/journal"_s).entryList(QDir::Files), QStringList());
    QVERIFY2(pass.errors.contains(u"kinit"_s), qPrintable(pass.errors));
    QVERIFY2(!pass.errors.contains(u"journal"_s), qPrintable(pass.errors));
    QCOMPARE(search(), before);
}

// The pass was killed while it wrote its last line: the undo says so, and undoes the rest.
void TestJournalDomain::undoSaysTheLastLineWasCut()
{
    const QStringList before = search();
    const QString journal = dir_.filePath(u"cut.journal"_s);
    QCOMPARE(RunCli({u"rename"_s, u"--journal"_s, journal, u"--formula"_s, u"Cut %USER_ID%"_s}, before.mid(0, 3).join(u'\n'))
                 .exitCode,
             0);
    QFile file(journal);
    QVERIFY(file.open(QIODevice::ReadWrite));
    const QByteArray text = file.readAll();
    QVERIFY(text.endsWith("\"\n"));
    QVERIFY(file.resize(text.size() - 12)); // the last [OK] line, cut in its DN
    file.close();

    const CliRun undo = RunCli({u"undo"_s, u"--journal"_s, dir_.filePath(u"cut-undo.journal"_s), journal});
    QCOMPARE(undo.exitCode, 0);
    QVERIFY2(undo.errors.contains(u"the last line of %1 is cut short"_s.arg(journal)), qPrintable(undo.errors));
    // The rename whose [OK] was cut is looked up, and undone, as the others.
    QCOMPARE(Matching(undo.lines, u"[OK]"_s).size(), 3);
    QCOMPARE(Names(search()), Names(before));

    // A whole journal says nothing of it.
    const CliRun again = RunCli({u"undo"_s, u"--dry-run"_s, dir_.filePath(u"cut-undo.journal"_s)});
    QCOMPARE(again.exitCode, 0);
    QVERIFY2(!again.errors.contains(u"cut short"_s), qPrintable(again.errors));
}

void TestJournalDomain::undoServerNote_data()
{
    QTest::addColumn<QString>("server"); // --server, none when empty; %S the header's
    QTest::addColumn<bool>("noted");
    QTest::newRow("the header's") << QString() << false;
    QTest::newRow("the same, named") << u"%S"_s << false;
    QTest::newRow("another") << u"127.0.0.1:1"_s << true;
}

// The server note of a failed undo appears only when --server named another server than
// the journal's header.
void TestJournalDomain::undoServerNote()
{
    QFETCH(QString, server);
    QFETCH(bool, noted);
    const QString journal = dir_.filePath(u"note.journal"_s);
    if (!QFile::exists(journal)) {
        const QString user1 = u"CN=user00001,"_s + domain_.base;
        QCOMPARE(RunCli({u"rename"_s, u"--journal"_s, journal, u"--formula"_s, u"N u00001"_s}, u"T;G;S;u00001;"_s + user1)
                     .exitCode,
                 0);
        QCOMPARE(renameTo(u"CN=N u00001,"_s + domain_.base, u"user00001"_s), 0);
        // A line no pass writes: a failure whatever the server.
        QFile file(journal);
        QVERIFY(file.open(QIODevice::Append));
        file.write(u"[MOVING] \"OU=Gone,%1\" -> \"%2\"\n[OK]     \"%2\"\n"_s.arg(domain_.domainDn, domain_.base).toUtf8());
    }
    QStringList arguments{u"undo"_s, u"--dry-run"_s};
    if (!server.isEmpty())
        arguments << u"--server"_s << QString(server).replace(u"%S"_s, domain_.server);
    const CliRun undo = RunCli(arguments << journal);
    QCOMPARE(undo.exitCode, 1);
    QCOMPARE(undo.errors.contains(u"lumeran-cli: the pass renamed on %1, as the journal's header names it; --server "
                                  "named 127.0.0.1:1"_s.arg(domain_.server)),
             noted);
    QCOMPARE(undo.errors.contains(u"header names"_s), noted);
}

void TestJournalDomain::handMadeLineHoldingANul_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("English") << u"C.UTF-8"_s << u"a pass renames only names that start with CN=, nothing done"_s;
    QTest::newRow("French") << u"fr_FR.UTF-8"_s
                            << u"un passage ne renomme que des noms qui commencent par CN=, rien n'est fait"_s;
}

// A hand-made line holding a raw NUL: undo refuses it in the user's language, and its
// output shows the name as the log does, without the NUL.
void TestJournalDomain::handMadeLineHoldingANul()
{
    QFETCH(QString, locale);
    QFETCH(QString, refusal);
    const QString journal = dir_.filePath(u"nul.journal"_s);
    QFile file(journal);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const QString name = u"OU=a"_s + QChar(0) + u"b,"_s + domain_.base;
    file.write((QString(112, u'#') + u"\n[MOVING] \""_s + name + u"\" -> \"CN=x,"_s + domain_.base + u"\"\n[OK]     \"CN=x,"_s
                + domain_.base + u"\"\n"_s)
                   .toUtf8());
    file.close();
    for (const QString& run : {u"--dry-run"_s, u"--journal"_s}) {
        QStringList arguments{u"undo"_s, run};
        if (run == u"--journal"_s)
            arguments << dir_.filePath(u"nul-undo.journal"_s);
        const CliRun undo = RunCli(arguments << journal, {}, Environment(u"LC_ALL"_s, locale));
        QCOMPARE(undo.exitCode, 1);
        QVERIFY2(!undo.lines.join(u'\n').contains(QChar(0)), qPrintable(undo.lines.join(u'\n')));
        QCOMPARE(Matching(undo.lines, u"[ERROR]"_s),
                 QStringList{u"[ERROR]  \"OU=a\\00b,"_s + domain_.base + u"\" / "_s + refusal + u" (Code : 0x8007000D)"_s});
    }
    QVERIFY(!ReadText(dir_.filePath(u"nul-undo.journal"_s)).contains(QChar(0)));
}

QTEST_GUILESS_MAIN(TestJournalDomain)
#include "tst_journal_domain.moc"
