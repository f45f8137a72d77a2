// The window's rename pass against the real AD domain controller, with the user acting
// while it runs: whatever is typed, edited or clicked then, the directory ends as the
// pass at the click's formula over the click's lines leaves it; Escape and closing the
// window stop the pass with every rename sent journaled, and undo restores the start.
#include "commands/InterfaceLanguage.h"
#include "commands/RenameCommand.h"
#include "commands/JournalParser.h"
#include "commands/RenameJournal.h"
#include "gui/MainWindow.h"
#include "gui/logview/LogViewWidget.h"
#include "gui/widgets/GlowButton.h"
#include "gui/widgets/ProgressBarWidget.h"
#include "tests/support/CliProcess.h"
#include "tests/support/JournalHome.h"
#include "tests/support/TestDomain.h"
#include "text/DistinguishedName.h"
#include "text/Fields.h"
#include "text/RecordLine.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <optional>

using namespace lumeran;
using namespace lumeran::testing;
using namespace Qt::StringLiterals;

namespace {

QStringList Lines(const LogViewWidget* memo)
{
    return LinesOf(*memo);
}

// Taking the list by value and sorting the copy makes directory listings comparable regardless of
// the order ldapsearch returns them in.
QStringList Sorted(QStringList list)
{
    std::sort(list.begin(), list.end());
    return list;
}

// The user objects under the base, as the directory names them now.
QStringList DirectoryDns(const TestDomain& domain)
{
    return Sorted(TestDomain::ldapsearchDns(domain.base, u"(ObjectClass=user)"_s));
}

// What a whole pass of the formula over the record lines leaves in the directory.
QStringList AfterPass(const QStringList& before, const QStringList& records, const QString& formula)
{
    // The prediction starts from the directory's DNs before the pass and replaces the DN of each
    // record, so DNs outside the records stay as they were.
    QStringList after = before;
    for (const QString& record : records) {
        const QString oldDn = GetRecordField(record, FieldDN);
        // A record whose DN is not in the directory, such as a typed line, is skipped, and a DN
        // listed twice is renamed once because the first replacement removes it from the list.
        const qsizetype at = after.indexOf(oldDn);
        if (at < 0)
            continue;
        // For the record of jdoe and the formula "W1 %USER_ID%", the expansion is "W1 jdoe", which
        // is escaped and placed under the parent of the old DN.
        after[at] = u"CN="_s + EscapeDnValue(ExpandCNFormula(formula, record)) + u',' + GetParentDN(oldDn, 1);
    }
    return Sorted(after);
}

QStringList JournalsIn(const QString& directory)
{
    QStringList paths;
    // Only files ending in .journal are listed, sorted by name.
    for (const QFileInfo& file : QDir(directory).entryInfoList({u"*.journal"_s}, QDir::Files, QDir::Name))
        paths << file.absoluteFilePath();
    return paths;
}

QString FileText(const QString& path)
{
    QFile file(path);
    // An unreadable file gives an empty string, so the later contains checks fail instead of the
    // test stopping.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Runs the action once, from the window's event loop, when the pass has walked a third
// of its lines.
class MidPass : public QObject {
public:
    // A zero interval timer fires whenever the event loop is idle, so the action runs only if the
    // pass keeps processing events while it runs.
    MidPass(const TFichePrincipale& window, std::function<void()> action)
        : window_(window), action_(std::move(action))
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            const ProgressBarWidget* bar = window_.ProgressBar;
            // With a maximum of 120, the action fires at position 40 or later, and never before
            // the pass has started or after it has finished.
            if (!window_.commandRunning() || bar->position() * 3 < bar->maximum())
                return;
            timer_.stop();
            // done is set so the test can verify that the action really ran inside the pass and
            // not after it.
            done = true;
            action_();
        });
        timer_.start();
    }
    bool done = false;

private:
    // The window is held by reference, so a MidPass must be destroyed before its window; both
    // tests declare it after the window.
    const TFichePrincipale& window_;
    std::function<void()> action_;
    QTimer timer_;
};

using Action = std::function<void(TFichePrincipale&)>;

} // namespace

// The metatype declaration lets QTest data columns carry an Action.
Q_DECLARE_METATYPE(Action)

class TestWindowPassDomain : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void actionDuringAPass_data();
    void actionDuringAPass();
    void previewWritesTheCommandLinesDryRun();
    void undoFromTheWindow_data();
    void undoFromTheWindow();

private:
    TestDomain domain_;
    // The temporary directory holds one journal home per round and is removed when the test object
    // is destroyed.
    QTemporaryDir state_;
    // The counter is shared by all rows of both data-driven tests, so each pass gets a fresh
    // journal home and a formula no earlier pass used.
    int round_ = 0;
};

void TestWindowPassDomain::initTestCase()
{
    domain_ = TestDomain::fromEnvironment();
    if (domain_.server.isEmpty())
        QSKIP("needs the AD domain fixture (tests/fixtures/ad-domain)");
    QVERIFY(state_.isValid());
    // LC_ALL is set for the whole test case and is not restored afterwards.
    qputenv("LC_ALL", "en_US.UTF-8");
}

void TestWindowPassDomain::actionDuringAPass_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<bool>("stops");
    QTest::newRow("typing in the formula box") << Action([](TFichePrincipale& w) {
        QTest::keyClicks(w.CBCN->lineEdit(), u"ZZ"_s);
        w.CBCN->lineEdit()->setText(u"ZZ%USE"_s);
    }) << false;
    QTest::newRow("typing a line into the log") << Action([](TFichePrincipale& w) {
        w.Memo->setFocus();
        QTest::keyClicks(w.Memo, u"x;y;z;typed;CN=typed"_s);
        QTest::keyClick(w.Memo, Qt::Key_Return);
        // This line, inserted into the log, has a DN absent from the directory, so AfterPass
        // ignores it, as the pass must.
        QTextCursor(w.Memo->document()->findBlockByNumber(2)).insertText(u";;;typed;CN=typed,OU=X\n"_s);
    }) << false;
    QTest::newRow("deleting log lines") << Action([](TFichePrincipale& w) {
        QTextCursor cursor(w.Memo->document());
        // This moves the cursor down as many as 100 lines with the selection kept, then removes
        // them.
        cursor.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor, 100);
        cursor.removeSelectedText();
        w.Memo->setFocus();
        QTest::keyClick(w.Memo, Qt::Key_Delete);
    }) << false;
    QTest::newRow("clicking Find") << Action([](TFichePrincipale& w) {
        QTest::mouseClick(w.BtnRechercher, Qt::LeftButton);
        w.BtnRechercher->click();
    }) << false;
    QTest::newRow("clicking Rename twice") << Action([](TFichePrincipale& w) {
        QTest::mouseDClick(w.btnRenommer, Qt::LeftButton);
        w.btnRenommer->click();
    }) << false;
    QTest::newRow("undo keys in the log") << Action([](TFichePrincipale& w) {
        w.Memo->setFocus();
        QTest::keyClick(w.Memo, Qt::Key_Z, Qt::ControlModifier);
    }) << false;
    QTest::newRow("Escape") << Action([](TFichePrincipale& w) {
        QTest::keyClick(w.windowHandle(), Qt::Key_Escape);
    }) << true;
    QTest::newRow("closing the window") << Action([](TFichePrincipale& w) { w.close(); }) << true;
}

void TestWindowPassDomain::actionDuringAPass()
{
    QFETCH(Action, action);
    QFETCH(bool, stops);
    const QString journals = state_.filePath(u"round%1"_s.arg(++round_));
    const ScopedJournalHome home(journals);
    const QString journalDirectory = journals + u"/lumeran/journal"_s;
    const InterfaceLanguage language;
    TFichePrincipale window;
    // Four renames in flight make the journal record several sends at once when a pass is stopped.
    window.setRenamesInFlight(4);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.BtnRechercher->click();
    const QStringList records = Lines(window.Memo);
    const QStringList before = DirectoryDns(domain_);
    // With at least 100 records, two thirds of the pass remain when the action fires, so a stop
    // leaves renames unsent.
    QVERIFY(records.size() >= 100);
    // A formula of its own for each round: every pass renames every user.
    const QString formula = u"W%1 %USER_ID%"_s.arg(round_);
    window.CBCN->lineEdit()->setText(formula);

    // The timer starts in the constructor, so the MidPass must exist before the click that runs
    // the pass.
    const MidPass midPass(window, [&] { action(window); });
    window.btnRenommer->click();
    QVERIFY(midPass.done);

    // The window is itself again: inputs and log take edits, the bar is empty.
    QVERIFY(!window.commandRunning());
    QVERIFY(window.CBCN->isEnabled() && window.BtnRechercher->isEnabled() && window.btnRenommer->isEnabled());
    QVERIFY(!window.Memo->isReadOnly());
    QCOMPARE(window.ProgressBar->position(), 0);

    // One pass, one journal, named after the formula of the click.
    const QStringList made = JournalsIn(journalDirectory);
    QCOMPARE(made.size(), 1);
    const QString journal = FileText(made.first());
    // The journal records the formula set before the click, even when the action typed into the
    // formula box during the pass.
    QVERIFY(journal.contains(u"# formula: "_s + formula + u'\n'));
    const QStringList log = Lines(window.Memo);
    const QString summary = log.last();
    QVERIFY2(summary.startsWith(stops ? u"// Pass stopped: "_s : u"// Pass done: "_s), qPrintable(summary));
    QVERIFY2(summary.endsWith(u"Journal: "_s + QDir::toNativeSeparators(made.first())), qPrintable(summary));

    if (!stops) {
        // Actions that do not stop the pass must leave the directory exactly as the full pass over
        // the records found at the click.
        QCOMPARE(DirectoryDns(domain_), AfterPass(before, records, formula));
        QVERIFY2(summary.contains(u" 0 failed, 0 not attempted."_s), qPrintable(summary));
        return;
    }
    if (QTest::currentDataTag() == u"closing the window"_s)
        QVERIFY(!window.isVisible());
    // Stopped: some renames were never sent, every one sent is journaled with its outcome.
    QVERIFY2(!summary.contains(u" 0 not attempted."_s), qPrintable(summary));
    const ParsedJournal parsed = ParseJournal(journal);
    QVERIFY(!parsed.renames.isEmpty());
    // A stopped pass sent some renames but not all of them, and each one it sent succeeded.
    QVERIFY(parsed.renames.size() < records.size());
    for (const JournalRename& rename : parsed.renames)
        QCOMPARE(rename.outcome, JournalRename::Outcome::Ok);
    // Undoing through lumeran-cli with this journal must bring every name back to its state before
    // the pass.
    const CliRun undo = RunCliProcess(QStringLiteral(LUMERAN_CLI_PATH), {u"undo"_s, made.first()});
    QCOMPARE(undo.exitCode, 0);
    QCOMPARE(DirectoryDns(domain_), before);
}

// Preview writes what lumeran-cli rename --dry-run writes for the same lines, the failures
// the directory predicts included, and changes nothing.
void TestWindowPassDomain::previewWritesTheCommandLinesDryRun()
{
    const ScopedJournalHome home(state_.filePath(u"preview"_s));
    const InterfaceLanguage language;
    TFichePrincipale window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.BtnRechercher->click();
    const QStringList records = Lines(window.Memo);
    const QStringList before = DirectoryDns(domain_);
    // Several users share a last name: the second of each is predicted to clash.
    const QString formula = u"%USER_LAST_NAME%"_s;
    window.CBCN->lineEdit()->setText(formula);
    window.BtnApercu->click();

    // The preview lines follow the search records, and the last of them is the window's summary,
    // which is left out of the comparison with the dry run.
    const QStringList preview = Lines(window.Memo).mid(records.size());
    // The same record lines go to the dry run on standard input, one per line with a final
    // newline.
    const CliRun dryRun = RunCliProcess(QStringLiteral(LUMERAN_CLI_PATH),
                                        {u"rename"_s, u"--dry-run"_s, u"--formula"_s, formula, u"--server"_s,
                                         domain_.server},
                                        records.join(u'\n') + u'\n');
    QCOMPARE(dryRun.exitCode, 1); // a clash is predicted
    QVERIFY(!Matching(dryRun.lines, u"[ERROR]"_s).isEmpty());
    QCOMPARE(preview.mid(0, preview.size() - 1), dryRun.lines);
    QVERIFY2(preview.last().startsWith(u"// Preview, nothing sent: "_s), qPrintable(preview.last()));
    QCOMPARE(DirectoryDns(domain_), before);
    // A preview sends nothing and writes no journal.
    QVERIFY(JournalsIn(state_.filePath(u"preview/lumeran/journal"_s)).isEmpty());
}

void TestWindowPassDomain::undoFromTheWindow_data()
{
    QTest::addColumn<bool>("stopped");
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("a whole pass") << false << true;
    QTest::newRow("a pass stopped by Escape") << true << true;
    QTest::newRow("cancelled at the question") << false << false;
}

void TestWindowPassDomain::undoFromTheWindow()
{
    QFETCH(bool, stopped);
    QFETCH(bool, confirmed);
    const ScopedJournalHome home(state_.filePath(u"undo%1"_s.arg(++round_)));
    const InterfaceLanguage language;
    TFichePrincipale window;
    window.setRenamesInFlight(4);
    QList<TFichePrincipale::UndoQuestion> asked;
    int chooserOpened = 0;
    // The first callback stands in for the journal chooser, counts its openings and returns an
    // empty choice. The second records each question and answers it from the row.
    window.setUndoPrompts({[&](const QString&) {
                               ++chooserOpened;
                               return QString();
                           },
                           [&](const TFichePrincipale::UndoQuestion& question) {
                               asked << question;
                               return confirmed ? TFichePrincipale::UndoAnswer::Undo
                                                : TFichePrincipale::UndoAnswer::Cancel;
                           }});
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.BtnRechercher->click();
    const QStringList before = DirectoryDns(domain_);
    const QString formula = u"U%1 %USER_ID%"_s.arg(round_);
    window.CBCN->lineEdit()->setText(formula);
    std::optional<MidPass> escape;
    // Escape is armed only for the stopped row, so the other rows run the pass to its end.
    if (stopped)
        escape.emplace(window, [&] { QTest::keyClick(window.windowHandle(), Qt::Key_Escape); });
    window.btnRenommer->click();
    const QStringList renamed = DirectoryDns(domain_);
    // Even a stopped pass has renamed something by the time the click returns.
    QVERIFY(renamed != before);
    const QStringList journals = JournalsIn(DefaultJournalDirectory());
    QCOMPARE(journals.size(), 1);
    // The journal's rename count is what the undo question and the summaries must report.
    const int sent = int(ParseJournal(FileText(journals.first())).renames.size());

    const int logBefore = window.Memo->count();
    window.BtnAnnuler->click();
    // The question names the pass, once its dry run is in the log.
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().journal, journals.first());
    QCOMPARE(asked.first().formula, formula);
    QCOMPARE(asked.first().renames, sent);
    QVERIFY(!asked.first().started.isEmpty());
    const QStringList undoLog = Lines(window.Memo).mid(logBefore);
    QVERIFY(undoLog.contains(u"// Undo preview, nothing sent: %1 to rename back, 0 unchanged, 0 failed, 0 not attempted."_s
                                 .arg(sent)));
    if (!confirmed) {
        QCOMPARE(DirectoryDns(domain_), renamed);
        // Cancelling at the question sends nothing and writes no second journal.
        QCOMPARE(JournalsIn(DefaultJournalDirectory()).size(), 1);
        return;
    }
    QCOMPARE(DirectoryDns(domain_), before);
    QVERIFY2(undoLog.last().startsWith(u"// Undo done: %1 renamed back, 0 unchanged, 0 failed, 0 not attempted. Journal: "_s
                                           .arg(sent)),
             qPrintable(undoLog.last()));
    // The undo kept its own journal; the pass it undid is no longer the last one to undo,
    // so a second click asks for a journal.
    QCOMPARE(JournalsIn(DefaultJournalDirectory()).size(), 2);
    // The first undo makes its own journal the latest, so this click opens the chooser. The
    // chooser's empty answer ends the click without a question, and asked stays at one.
    window.BtnAnnuler->click();
    QCOMPARE(chooserOpened, 1);
    QCOMPARE(asked.size(), 1);
}

QTEST_MAIN(TestWindowPassDomain)
#include "tst_window_pass_domain.moc"
