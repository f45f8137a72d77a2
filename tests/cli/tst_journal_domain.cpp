// Journals and undo with lumeran-cli against the real AD domain controller: a pass
// and its undo, the undo of the undo, a killed pass, a name changed in between, a
// stopped pass, a dry run's clash predictions against the real pass, and no rename
// without a journal.
#include "tests/support/CliProcess.h"
#include "tests/support/TestDomain.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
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
    void dryRunPredictsTheRealPassClashes();
    void unreachableServerKeepsTheDryRunOffline_data();
    void unreachableServerKeepsTheDryRunOffline();
    void noJournalNoRename_data();
    void noJournalNoRename();

private:
    QStringList search();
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
    QVERIFY(text.endsWith(pass.lines.join(u'\n') + u'\n'));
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

void TestJournalDomain::stoppedPass_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("name");
    QTest::newRow("SIGINT") << int(SIGINT) << 130 << u"SIGINT"_s;
    QTest::newRow("SIGTERM") << int(SIGTERM) << 143 << u"SIGTERM"_s;
}

void TestJournalDomain::stoppedPass()
{
    QFETCH(int, signal);
    QFETCH(int, exitCode);
    QFETCH(QString, name);
    const QStringList before = search();
    const QString journal = dir_.filePath(name + u".journal"_s);
    QProcess cli;
    QByteArray output = StartPass(cli, journal, u"S %USER_ID%"_s, before, 5);
    ::kill(pid_t(cli.processId()), signal);
    QVERIFY(cli.waitForFinished(60000));
    output += cli.readAllStandardOutput();
    const QString errors = QString::fromUtf8(cli.readAllStandardError());
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(cli.exitCode(), exitCode);

    // The rename in flight completed and was written; nothing after it was sent.
    const QStringList lines = QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts);
    const QStringList moving = Matching(lines, u"[MOVING]"_s);
    QCOMPARE(Matching(lines, u"[OK]"_s).size(), moving.size());
    QVERIFY(lines.last().startsWith(u"[OK]"_s));
    QVERIFY(moving.size() < before.size());
    QVERIFY2(errors.contains(u"stopped by %1: %2 record lines not attempted"_s.arg(name).arg(before.size() - moving.size())),
             qPrintable(errors));
    QCOMPARE(ReadText(journal).count(u"[OK]"_s), moving.size());
    QCOMPARE(Changed(before, search()), int(moving.size()));

    QCOMPARE(RunCli({u"undo"_s, u"--journal"_s, dir_.filePath(name + u"-undo.journal"_s), journal}).exitCode, 0);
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
    QCOMPARE(RunCli({u"undo"_s, u"--journal"_s, dir_.filePath(u"clash-undo.journal"_s), dir_.filePath(u"clash.journal"_s)})
                 .exitCode,
             0);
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
    QCOMPARE(pass.lines, QStringList());
    QVERIFY2(pass.errors.contains(reason), qPrintable(pass.errors));
    QCOMPARE(search(), before);
}

QTEST_GUILESS_MAIN(TestJournalDomain)
#include "tst_journal_domain.moc"
