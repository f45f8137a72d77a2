// The rename journal over the platform fakes: reading journals and saved logs back,
// each [MOVING] line on disk before its rename, no rename without a journal, undo's
// checks, and a dry run's clash predictions.
#include "commands/AppendRule.h"
#include "commands/ClashPredictor.h"
#include "commands/JournaledPass.h"
#include "commands/JournalParser.h"
#include "commands/RenameJournal.h"
#include "commands/ResultLines.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/JournalHome.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace lumeran;
using namespace lumeran::testing;
using namespace Qt::StringLiterals;

namespace {

// In-memory LogLines that the tests pass in as the log and then read back through lines_. The list
// given to the constructor is the log's starting content, so a pass's own lines come after the
// input records.
class ListLog final : public LogLines {
public:
    explicit ListLog(QStringList lines = {})
        : lines_(std::move(lines))
    {
    }
    void clear() override { lines_.clear(); }
    // Stores whatever SplitForAppend returns for the text, so lines_ holds split lines and not the
    // appended text as one entry.
    void append(const QString& text) override { lines_ << SplitForAppend(text); }
    int count() const override { return int(lines_.size()); }
    QString line(int index) const override { return lines_.at(index); }
    // Public so tests can compare the log line for line, or take the lines a pass appended with
    // mid().
    QStringList lines_;
};

// Progress sink that ignores every call and always reports position 0, so passes can run with no
// window.
class QuietProgress final : public ProgressIndicator {
public:
    void setMaximum(int) override {}
    void setPosition(int) override {}
    int position() const override { return 0; }
    void repaintNow() override {}
};

// Every test DN sits under this base, so Dn("a") gives "CN=a,OU=Staff,DC=example,DC=com".
const QString kBase = u"OU=Staff,DC=example,DC=com"_s;

QString Dn(const QString& cn)
{
    return u"CN="_s + cn + u',' + kBase;
}

// Builds an input record of title, three empty fields, id and DN. Record("T","a","a") gives
// "T;;;a;" followed by Dn("a"), and the formula "%USER_TITLE% %USER_ID%" turns it into the new CN
// "T a".
QString Record(const QString& title, const QString& id, const QString& cn)
{
    return title + u";;;"_s + id + u';' + Dn(cn);
}

// "old>new ok|error|none" for each rename read.
QStringList Described(const ParsedJournal& journal)
{
    QStringList described;
    for (const JournalRename& r : journal.renames) {
        // Also labels Uncertain, which the comment above leaves out. Any other outcome prints as
        // "none".
        const char* outcome = r.outcome == JournalRename::Outcome::Ok          ? "ok"
                              : r.outcome == JournalRename::Outcome::Error     ? "error"
                              : r.outcome == JournalRename::Outcome::Uncertain ? "uncertain"
                                                                               : "none";
        // The identity is added after a space only when it is not empty, e.g. "CN=a,OU=x>CN=b,OU=x
        // ok {guid}".
        described << r.oldDn + u'>' + r.newDn + u' ' + QString::fromLatin1(outcome)
                         + (r.identity.isEmpty() ? QString() : u' ' + r.identity);
    }
    return described;
}

// Decodes the file as UTF-8, drops a crash's zero padding, then splits lines. A file that cannot
// be opened gives an empty list, so a snapshot taken before the journal exists is simply empty.
QStringList FileLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return SplitTextLines(WithoutZeroPadding(QString::fromUtf8(file.readAll())));
}

} // namespace

// QtTest runs each private slot as a test function, feeding it the rows of its _data slot, and
// calls init before each one.
class TestJournal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void parsing_data();
    void parsing();
    void lastLineCut_data();
    void lastLineCut();
    void resultLinesShowNamesAsTheLogDoes_data();
    void resultLinesShowNamesAsTheLogDoes();
    void journalHoldsEveryResultLineAndEachMoveBeforeItsRename();
    void noJournalNoRename_data();
    void noJournalNoRename();
    void journalFolderTellsTheSystemsReason_data();
    void journalFolderTellsTheSystemsReason();
    void journalPathsBeyond260Characters_data();
    void journalPathsBeyond260Characters();
    void undoChecksEachObjectFirst();
    void dryRunPredictsTheRealPassErrors();

private:
    // The fakes become the platform only inside a ScopedPlatform scope. Tests that parse text
    // alone never install them.
    FakeObjectAccess objects_;
    FakeKernel kernel_;
    QuietProgress progress_;
};

// Resets the fake directory before each test so that objects, moves, binds and hooks from one test
// cannot reach the next. The principal is what the journal header must name.
void TestJournal::init()
{
    objects_ = FakeObjectAccess();
    kernel_.principal = u"tester@EXAMPLE.COM"_s;
}

// Each row gives journal or saved-log text, the server the parser should report, and the renames
// as Described prints them.
void TestJournal::parsing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("server"); // "-" when the text names none
    QTest::addColumn<QStringList>("renames");

    // The outcome lines that follow name only the new DN, which is what ties an outcome to its
    // [MOVING] line.
    const QString moveAB = u"[MOVING] \"CN=a,OU=x\" -> \"CN=b,OU=x\""_s;
    const QString moveCD = u"[MOVING] \"CN=c,OU=x\" -> \"CN=d,OU=x\""_s;
    const QString sep(112, u'#');
    // Lines starting with "#" add no rename. "# server:" keeps its whole remaining text, both
    // names included, and an [-----] line between two renames is not counted as one.
    QTest::newRow("journal: header, outcomes, comment lines")
        << u"# Lumeran rename journal\n# server: dc01 dc02\n# formula: %ID%\n"_s + sep + u'\n' + moveAB
               + u"\n[OK]     \"CN=b,OU=x\"\n[-----] CN=e,OU=x\n"_s + moveCD
               + u"\n[ERROR]  \"CN=d,OU=x\" / Access is denied. (Code : 0x80070005)\n# a note\n"_s
        << u"dc01 dc02"_s << QStringList{u"CN=a,OU=x>CN=b,OU=x ok"_s, u"CN=c,OU=x>CN=d,OU=x error"_s};
    // A saved log starts with input records rather than a header, so no server is read. The [OK]
    // names CN=d, which leaves the first rename with no outcome. CRLF endings read the same as LF.
    QTest::newRow("saved log, a [MOVING] without outcome, CRLF")
        << u"Mr;A;B;a;CN=a,OU=x\r\n"_s + sep + u"\r\n"_s + moveAB + u"\r\n"_s + moveCD + u"\r\n[OK]     \"CN=d,OU=x\"\r\n"_s
        << u"-"_s << QStringList{u"CN=a,OU=x>CN=b,OU=x none"_s, u"CN=c,OU=x>CN=d,OU=x ok"_s};
    // A lone CR also ends a line. An empty "# server:" yields a present but empty server, which is
    // not the "-" of an absent one.
    QTest::newRow("CR alone, an empty server")
        << u"# server: \r"_s + moveAB + u"\r[OK]     \"CN=b,OU=x\"\r"_s << QString()
        << QStringList{u"CN=a,OU=x>CN=b,OU=x ok"_s};
    // An outcome line cut before its closing quote is ignored, so the rename stays without
    // outcome.
    QTest::newRow("truncated outcome") << moveAB + u"\n[OK]     \"CN=b,O"_s << u"-"_s
                                       << QStringList{u"CN=a,OU=x>CN=b,OU=x none"_s};
    // A [MOVING] line cut short adds no rename, and the earlier complete one still gets its OK.
    QTest::newRow("truncated [MOVING]") << moveAB + u"\n[OK]     \"CN=b,OU=x\"\n[MOVING] \"CN=c,OU=x\" -> \"CN=d"_s
                                        << u"-"_s << QStringList{u"CN=a,OU=x>CN=b,OU=x ok"_s};
    // The NUL padding is dropped, and an [OK] line that is whole up to its closing quote still
    // counts although no line end follows it.
    QTest::newRow("a crash's zero padding after a line cut before its end")
        << moveAB + u"\n[OK]     \"CN=b,OU=x\""_s + QString(300, QChar(0)) << u"-"_s
        << QStringList{u"CN=a,OU=x>CN=b,OU=x ok"_s};
    const QString guidA = u"{0f2e5c1a-8d3b-4c7e-9a61-2b7d4e8f0c13}"_s;
    // Each "# objectGUID" line attaches its value, "none" included, to the rename of the old DN it
    // quotes. The outcomes here arrive in the reverse order of their attempts.
    QTest::newRow("identities, several [MOVING] lines before their outcomes")
        << u"# Lumeran rename journal\n# server: dc01\n# identities: objectGUID\n"_s + sep + u"\n# objectGUID "_s + guidA
               + u" \"CN=a,OU=x\"\n"_s + moveAB + u"\n# objectGUID none \"CN=c,OU=x\"\n"_s + moveCD
               + u"\n[ERROR]  \"CN=d,OU=x\" / Access is denied. (Code : 0x80070005)\n[OK]     \"CN=b,OU=x\"\n"_s
        << u"dc01"_s
        << QStringList{u"CN=a,OU=x>CN=b,OU=x ok "_s + guidA, u"CN=c,OU=x>CN=d,OU=x error none"_s};
    // The [OK] for CN=z matches no open rename and is dropped. A new DN holding " / " is still
    // read whole, both in the [MOVING] line and in the error line that repeats it.
    QTest::newRow("an outcome for no open rename, a name holding the error's own separator")
        << u"[OK]     \"CN=z,OU=x\"\n[MOVING] \"CN=a,OU=x\" -> \"CN=b\" / c,OU=x\"\n"_s + moveCD
               + u"\n[ERROR]  \"CN=b\" / c,OU=x\" / Access is denied. (Code : 0x80070005)\n"_s
        << u"-"_s << QStringList{u"CN=a,OU=x>CN=b\" / c,OU=x error"_s, u"CN=c,OU=x>CN=d,OU=x none"_s};
    // With unescaped quotes, the expected result splits at the last arrow, so the old DN keeps the
    // first arrow.
    QTest::newRow("an arrow inside a name")
        << u"[MOVING] \"CN=a\" -> \"b,OU=x\" -> \"CN=c,OU=x\""_s << u"-"_s
        << QStringList{u"CN=a\" -> \"b,OU=x>CN=c,OU=x none"_s};
    // With the quotes escaped, the split falls between the two names and each DN keeps its
    // backslashes as written.
    QTest::newRow("an arrow inside a name, its quotes escaped as a DN's are")
        << u"[MOVING] \"CN=a\\\" -> \\\"b,OU=x\" -> \"CN=c\\\" -> \\\"d,OU=x\""_s << u"-"_s
        << QStringList{u"CN=a\\\" -> \\\"b,OU=x>CN=c\\\" -> \\\"d,OU=x none"_s};
    // An escaped backslash does not escape the quote after it, so the old name ends with two
    // backslashes and the arrow that follows is the real one.
    QTest::newRow("an arrow after an escaped backslash")
        << u"[MOVING] \"CN=a\\\\\" -> \"CN=b,OU=x\""_s << u"-"_s << QStringList{u"CN=a\\\\>CN=b,OU=x none"_s};
    // Several renames in flight: their attempts together, then the outcomes in the pass's order.
    const QString inFlight = u"# in flight: 32\n"_s;
    // The "# in flight:" header marks a pass that sends several renames at once. Attempts come
    // first, then outcomes matched back to them.
    QTest::newRow("interleaved: attempts first, outcomes after")
        << inFlight + sep + u'\n' + moveAB + u'\n' + moveCD + u"\n[OK]     \"CN=b,OU=x\"\n[-----] CN=e,OU=x\n"_s
               + u"[ERROR]  \"CN=d,OU=x\" / Access is denied. (Code : 0x80070005)\n"_s
        << u"-"_s << QStringList{u"CN=a,OU=x>CN=b,OU=x ok"_s, u"CN=c,OU=x>CN=d,OU=x error"_s};
    // A pass killed with two renames open leaves the unanswered one without outcome.
    QTest::newRow("interleaved: killed with two in flight, one answered")
        << inFlight + moveAB + u'\n' + moveCD + u"\n[OK]     \"CN=b,OU=x\"\n"_s << u"-"_s
        << QStringList{u"CN=a,OU=x>CN=b,OU=x ok"_s, u"CN=c,OU=x>CN=d,OU=x none"_s};
    // Two open renames aim at the same new name, and their outcomes are taken in attempt order:
    // the OK goes to a, the ERROR to c.
    QTest::newRow("interleaved: the same new name twice, outcomes in order")
        << inFlight + moveAB + u"\n[MOVING] \"CN=c,OU=x\" -> \"CN=b,OU=x\"\n[OK]     \"CN=b,OU=x\"\n"_s
               + u"[ERROR]  \"CN=b,OU=x\" / The object already exists. (Code : 0x80071392)\n"_s
        << u"-"_s << QStringList{u"CN=a,OU=x>CN=b,OU=x ok"_s, u"CN=c,OU=x>CN=b,OU=x error"_s};
    // An error carrying this code is read as uncertain rather than as a failure, for each rename
    // in flight.
    QTest::newRow("interleaved: an answer that never came is uncertain")
        << inFlight + moveAB + u'\n' + moveCD
               + u"\n[ERROR]  \"CN=b,OU=x\" / The server did not answer in the time allowed. (Code : 0x800705B4)\n"_s
               + u"[ERROR]  \"CN=d,OU=x\" / The server did not answer in the time allowed. (Code : 0x800705B4)\n"_s
        << u"-"_s << QStringList{u"CN=a,OU=x>CN=b,OU=x uncertain"_s, u"CN=c,OU=x>CN=d,OU=x uncertain"_s};
    // The code tells, whatever the language of the message before it.
    QTest::newRow("interleaved: a connection lost before the answers, in French")
        << inFlight + moveAB + u'\n' + moveCD
               + u"\n[ERROR]  \"CN=b,OU=x\" / La connexion au serveur a \u00E9t\u00E9 perdue. (Code : 0x800704D4)\n"_s
               + u"[ERROR]  \"CN=d,OU=x\" / Le serveur n'a pas r\u00E9pondu. (Code : 0x800705B4)\n"_s
        << u"-"_s << QStringList{u"CN=a,OU=x>CN=b,OU=x uncertain"_s, u"CN=c,OU=x>CN=d,OU=x uncertain"_s};
    // Only the code decides uncertainty. The same message with another code is an error, and the
    // lowercase 0x800705b4 is not read as the uppercase code either.
    QTest::newRow("an uncertain message with another code is a failure")
        << moveAB + u"\n[ERROR]  \"CN=b,OU=x\" / The server did not answer in the time allowed. (Code : 0x80070005)\n"_s
               + moveCD + u"\n[ERROR]  \"CN=d,OU=x\" / No answer. (Code : 0x800705b4)\n"_s
        << u"-"_s << QStringList{u"CN=a,OU=x>CN=b,OU=x error"_s, u"CN=c,OU=x>CN=d,OU=x error"_s};
    // The in-flight pairing also reads escaped quotes around " / " inside a name.
    QTest::newRow("interleaved: a name that holds \" / \"")
        << inFlight + u"[MOVING] \"CN=a,OU=x\" -> \"CN=b\\\" / \\\"c,OU=x\"\n[ERROR]  \"CN=b\\\" / \\\"c,OU=x\" / No. (Code : 0x80070005)\n"_s
        << u"-"_s << QStringList{u"CN=a,OU=x>CN=b\\\" / \\\"c,OU=x error"_s};
    // Without the in-flight header, an outcome goes to the [MOVING] line just before it, so the
    // first rename to CN=b stays without outcome. Compare this with the in-flight row above, which
    // matches outcomes in attempt order.
    QTest::newRow("one by one: an outcome belongs to the [MOVING] just before it")
        << moveAB + u"\n[MOVING] \"CN=c,OU=x\" -> \"CN=b,OU=x\"\n[OK]     \"CN=b,OU=x\"\n"_s << u"-"_s
        << QStringList{u"CN=a,OU=x>CN=b,OU=x none"_s, u"CN=c,OU=x>CN=b,OU=x ok"_s};
    // The separator starts a new pass, so the first pass's open rename is not answered by an OK
    // written in the second.
    QTest::newRow("a saved log's second pass does not take the first one's outcomes")
        << moveAB + u'\n' + sep + u'\n' + moveAB + u"\n[OK]     \"CN=b,OU=x\"\n"_s << u"-"_s
        << QStringList{u"CN=a,OU=x>CN=b,OU=x none"_s, u"CN=a,OU=x>CN=b,OU=x ok"_s};
}

void TestJournal::parsing()
{
    QFETCH(QString, text);
    QFETCH(QString, server);
    QFETCH(QStringList, renames);
    const ParsedJournal journal = ParseJournal(text);
    // value_or maps an absent server to "-", so a row can tell "none read" from an empty server.
    QCOMPARE(journal.server.value_or(u"-"_s), server);
    QCOMPARE(Described(journal), renames);
}

// Rows saying whether the last line lacks its line end, that is, whether a write was cut off.
void TestJournal::lastLineCut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cut");
    // The "# Lumeran rename journal" header marks text as a journal rather than a saved log, which
    // the last row here depends on.
    const QString header = u"# Lumeran rename journal\n# server: dc01\n"_s + QString(112, u'#') + u'\n';
    const QString moveAB = u"[MOVING] \"CN=a,OU=x\" -> \"CN=b,OU=x\""_s;
    QTest::newRow("every line ended") << header + moveAB + u"\n[OK]     \"CN=b,OU=x\"\n"_s << false;
    QTest::newRow("CRLF") << QString(header + moveAB + u"\n[OK]     \"CN=b,OU=x\"\n"_s).replace(u"\n"_s, u"\r\n"_s)
                          << false;
    QTest::newRow("an outcome cut") << header + moveAB + u"\n[OK]     \"CN=b,O"_s << true;
    QTest::newRow("a [MOVING] line cut") << header + moveAB.left(20) << true;
    // The padding does not hide the cut: the line before it still has no line end. In the next row
    // the line end comes first, so nothing is cut.
    QTest::newRow("cut, then a crash's zero padding") << header + moveAB + QString(300, QChar(0)) << true;
    QTest::newRow("ended, then zero padding") << header + moveAB + u'\n' + QString(300, QChar(0)) << false;
    // A log saved from the window may end without a line end: no pass wrote it line by line.
    QTest::newRow("a saved log without its last line end")
        << u"Mr;A;B;a;CN=a,OU=x\n"_s + QString(112, u'#') + u'\n' + moveAB << false;
}

void TestJournal::lastLineCut()
{
    QFETCH(QString, text);
    QFETCH(bool, cut);
    QCOMPARE(ParseJournal(text).lastLineCut, cut);
}

void TestJournal::resultLinesShowNamesAsTheLogDoes_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("shown");
    // The _s literal takes its length from the literal itself, so the embedded NUL stays in the
    // string.
    QTest::newRow("NUL") << QString(u"CN=a\0b,OU=x"_s) << u"CN=a\\00b,OU=x"_s;
    // LF becomes "\0A". In the next row the backslash-escaped CR becomes "\0D", its backslash not
    // doubled. U+2028 is written as its three UTF-8 bytes, each escaped.
    QTest::newRow("line feed") << u"CN=a\nb,OU=x"_s << u"CN=a\\0Ab,OU=x"_s;
    QTest::newRow("carriage return, escaped") << u"CN=a\\\rb,OU=x"_s << u"CN=a\\0Db,OU=x"_s;
    QTest::newRow("line separator") << u"CN=a\u2028b,OU=x"_s << u"CN=a\\E2\\80\\A8b,OU=x"_s;
    // A DN with its own escaped comma is printed unchanged.
    QTest::newRow("plain") << u"CN=Doe\\, John,OU=x"_s << u"CN=Doe\\, John,OU=x"_s;
}

// Whatever a hand-made journal holds, a result line is one line without a NUL, its DNs
// as the log writes them; undo's own refusal of such a line included.
void TestJournal::resultLinesShowNamesAsTheLogDoes()
{
    QFETCH(QString, raw);
    QFETCH(QString, shown);
    // Each builder escapes the DN the same way. Only the fixed text around it differs.
    QCOMPARE(UnchangedLine(raw), u"[-----] "_s + shown);
    QCOMPARE(MovingLine(raw, raw), u"[MOVING] \"%1\" -> \"%1\""_s.arg(shown));
    QCOMPARE(OkLine(raw), u"[OK]     \"%1\""_s.arg(shown));
    QCOMPARE(ErrorLine(raw, u"No."_s, platform::HRESULT(0x80070005u)), u"[ERROR]  \"%1\" / No. (Code : 0x80070005)"_s.arg(shown));
    // The identity value goes before the quoted DN, matching the lines the parser reads back.
    QCOMPARE(IdentityLine(raw, u"none"_s), u"# objectGUID none \"%1\""_s.arg(shown));

    // Not a CN: refused without a look-up.
    ParsedJournal journal;
    // The old DN starts with "OU=", so undo must refuse it.
    journal.renames << JournalRename{u"OU="_s + raw, u"OU=n,OU=x"_s, JournalRename::Outcome::Ok, {}};
    ListLog log;
    UndoOptions dryRun;
    dryRun.dryRun = true;
    RunUndoCommand(u"srv"_s, journal, log, progress_, dryRun);
    // The separator comes first, then one error line with the name escaped as in the result lines.
    QCOMPARE(log.lines_.size(), 2);
    QVERIFY2(log.lines_.at(1).startsWith(u"[ERROR]  \"OU="_s + shown + u"\" / "_s), qPrintable(log.lines_.at(1)));
}

void TestJournal::journalHoldsEveryResultLineAndEachMoveBeforeItsRename()
{
    // Both fakes stay the platform until the end of the test function.
    platform::ScopedPlatform<platform::ObjectAccess> o(objects_);
    platform::ScopedPlatform<platform::KernelServices> k(kernel_);
    // All three objects exist, so every rename is sent.
    objects_.objects.insert(Dn(u"a"_s), {});
    objects_.objects.insert(Dn(u"b"_s), {});
    objects_.objects.insert(Dn(u"c"_s), {});
    const QTemporaryDir dir;
    const QString path = dir.filePath(u"pass.journal"_s);
    // What a crash at the moment of each rename would leave: the journal's lines.
    QList<QStringList> journalAtEachRename;
    // The fake calls this just before each move, snapshotting the journal file as a crash at that
    // moment would leave it.
    objects_.beforeMove = [&] { journalAtEachRename << FileLines(path); };
    // One free-text line sits among three records. The pass skips it, giving skipped 1.
    ListLog log({Record(u"T"_s, u"a"_s, u"a"_s), u"free text"_s, Record(u"T"_s, u"b"_s, u"b"_s), Record(u"T"_s, u"c"_s, u"c"_s)});
    // Every move the fake receives succeeds, which gives renamed 3.
    objects_.moveHereResult = 0;

    // Takes the journal path, then the server, formula and input lines, then the log to write to.
    const PassSummary summary = RunJournaledRename(path, {u"srv"_s, u"%USER_TITLE% %USER_ID%"_s, log.lines_},
                                                   log, progress_);
    const QStringList moving{u"[MOVING] \""_s + Dn(u"a"_s) + u"\" -> \""_s + Dn(u"T a"_s) + u'"',
                             u"[MOVING] \""_s + Dn(u"b"_s) + u"\" -> \""_s + Dn(u"T b"_s) + u'"',
                             u"[MOVING] \""_s + Dn(u"c"_s) + u"\" -> \""_s + Dn(u"T c"_s) + u'"'};
    // One snapshot per rename, each already holding that rename's own [MOVING] line.
    QCOMPARE(journalAtEachRename.size(), moving.size());
    for (qsizetype i = 0; i < moving.size(); ++i)
        QVERIFY2(journalAtEachRename.at(i).contains(moving.at(i)), qPrintable(moving.at(i)));
    // The journal holds the log's lines, the attempts ahead of their outcomes, and before
    // each [MOVING] line the identity of the object its rename is sent for: the fake
    // directory gives none.
    QStringList written = FileLines(path);
    for (const QString& cn : {u"a"_s, u"b"_s, u"c"_s})
        QVERIFY(written.contains(u"# objectGUID none \""_s + Dn(cn) + u'"'));
    written.removeIf([](const QString& line) { return line.startsWith(u"# objectGUID "_s); });
    // The last (log lines minus 4) journal lines are compared with the lines the pass appended
    // after the four input lines, once the identity lines are removed.
    QStringList tail = written.mid(written.size() - (log.lines_.size() - 4));
    QStringList shown = log.lines_.mid(4);
    QCOMPARE(tail.mid(0, 1), shown.mid(0, 1));
    // In the journal the three attempts sit together after the first appended line, ahead of their
    // outcomes. The log orders them differently, so the sets are only compared after sorting.
    QCOMPARE(tail.mid(1, 3), moving);
    tail.sort();
    shown.sort();
    QCOMPARE(tail, shown);
    QVERIFY(written.contains(u"# server: srv"_s));
    QVERIFY(written.contains(u"# formula: %USER_TITLE% %USER_ID%"_s));
    QVERIFY(written.contains(u"# principal: tester@EXAMPLE.COM"_s));
    QCOMPARE(summary.renamed, 3);
    QCOMPARE(summary.skipped, 1);
    // The space zeroed ahead of the lines is cut off once the pass ends.
    QFile file(path);
    // Read after the pass has ended, so no NUL may remain from the zeroed space.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains('\0'));

    // A dry run's log and an empty log leave no journal behind.
    ListLog empty;
    const QString none = dir.filePath(u"empty.journal"_s);
    // No input lines: the call must leave no file at this path.
    RunJournaledRename(none, {u"srv"_s, u"x"_s, {}}, empty, progress_);
    QVERIFY(!QFile::exists(none));
}

void TestJournal::noJournalNoRename_data()
{
    QTest::addColumn<QString>("journalPath");
    QTest::addColumn<QString>("stateHome");
    // /dev/full opens but refuses every write. A directory cannot be made under the device file
    // /dev/null. The given file's missing directory is not made for it.
    QTest::newRow("full disk") << u"/dev/full"_s << QString();
    QTest::newRow("directory that cannot be made") << QString() << u"/dev/null/state"_s;
    QTest::newRow("missing directory of a given file") << u"/nonexistent/dir/pass.journal"_s << QString();
}

void TestJournal::noJournalNoRename()
{
    QFETCH(QString, journalPath);
    QFETCH(QString, stateHome);
    platform::ScopedPlatform<platform::ObjectAccess> o(objects_);
    platform::ScopedPlatform<platform::KernelServices> k(kernel_);
    // The journal home is changed only for rows that give one, and it is reset before the checks
    // so the default returns.
    std::optional<ScopedJournalHome> home;
    if (!stateHome.isEmpty())
        home.emplace(stateHome);
    objects_.objects.insert(Dn(u"a"_s), {});
    ListLog log({Record(u"T"_s, u"a"_s, u"a"_s)});
    // The failure to make or write the journal surfaces as JournalError out of the pass.
    QVERIFY_THROWS_EXCEPTION(JournalError,
                             RunJournaledRename(journalPath, {u"srv"_s, u"new"_s, log.lines_}, log, progress_));
    home.reset();
    // Not a single move was sent.
    QVERIFY(objects_.moves.empty());
    // The journal is created before the first rename is sent: the separator was shown.
    QCOMPARE(log.lines_, (QStringList{Record(u"T"_s, u"a"_s, u"a"_s), QString(112, u'#')}));
}

void TestJournal::journalFolderTellsTheSystemsReason_data()
{
    QTest::addColumn<QString>("stateHome"); // %T: a test directory that holds a file "in-the-way"
    QTest::addColumn<bool>("windowsOnly");
    QTest::addColumn<QString>("debianReason");
    // "in-the-way" is a file, so making a directory below it fails with the system's "Not a
    // directory" text.
    QTest::newRow("a file in the way") << u"%T/in-the-way"_s << false << u"Not a directory"_s;
    QTest::newRow("no such drive") << u"Q:/nowhere"_s << true << QString();
}

// With the system's own reason, never a "Permission denied" that the system did not give.
void TestJournal::journalFolderTellsTheSystemsReason()
{
    QFETCH(QString, stateHome);
    QFETCH(bool, windowsOnly);
    QFETCH(QString, debianReason);
    // Qt reports "winnt" as the kernel type on Windows.
    const bool windows = QSysInfo::kernelType() == u"winnt"_s;
    if (windowsOnly && !windows)
        QSKIP("drive letters are Windows'");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile inTheWay(dir.filePath(u"in-the-way"_s));
    QVERIFY(inTheWay.open(QIODevice::WriteOnly));
    inTheWay.close();
    // %T becomes the temporary directory holding the file made just above.
    const ScopedJournalHome home(stateHome.replace(u"%T"_s, dir.path()));
    QString error;
    try {
        // An empty path makes create use the default directory under the journal home, which
        // cannot be made here.
        RenameJournal::create({}, NewJournalHeader(u"srv"_s));
    } catch (const JournalError& failure) {
        error = QString::fromUtf8(failure.what());
    }
    // Takes everything after the first ": ". For example, "cannot create the journal directory X:
    // Not a directory" gives "Not a directory".
    const QString reason = error.section(u": "_s, 1);
    QVERIFY2(error.startsWith(u"cannot create the journal directory "_s), qPrintable(error));
    QVERIFY2(!reason.trimmed().isEmpty() && reason != u"Permission denied"_s, qPrintable(error));
    // The exact text is compared only when not running on Windows.
    if (!windows)
        QCOMPARE(reason, debianReason);
}

void TestJournal::journalPathsBeyond260Characters_data()
{
    QTest::addColumn<bool>("given"); // with --journal, else in the default directory
    QTest::newRow("a given file") << true;
    QTest::newRow("the default directory") << false;
}

// Windows takes such paths only in their long form (\\?\); the journal is written there
// and reads back.
void TestJournal::journalPathsBeyond260Characters()
{
    QFETCH(bool, given);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString folder = dir.path();
    // Appends long segments until the path passes 300 characters, beyond the 260 the overview
    // comment names.
    while (folder.size() < 300)
        folder += u"/a-folder-with-a-rather-long-name"_s;
    // A given file needs its folder to exist already. For the default directory, create must make
    // the folder itself.
    if (given)
        QVERIFY(QDir().mkpath(folder));
    const ScopedJournalHome home(folder);
    const QString wanted = given ? folder + u"/pass.journal"_s : QString();
    QString path;
    {
        // Kept in a block so the journal object is gone before the file is read back.
        RenameJournal journal = RenameJournal::create(wanted, NewJournalHeader(u"srv"_s));
        journal.write({u"[MOVING] \"CN=a,DC=x\" -> \"CN=b,DC=x\""_s}, true);
        journal.finish();
        path = journal.path();
    }
    QVERIFY(path.size() > 300);
    // A given path is kept as given. Otherwise the file lands in the default directory.
    QVERIFY2(given ? path == wanted : path.startsWith(DefaultJournalDirectory()), qPrintable(path));
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().contains("[MOVING] \"CN=a,DC=x\" -> \"CN=b,DC=x\"\n"));
}

void TestJournal::undoChecksEachObjectFirst()
{
    platform::ScopedPlatform<platform::ObjectAccess> o(objects_);
    platform::ScopedPlatform<platform::KernelServices> k(kernel_);
    // a and b were renamed, c's rename has no outcome and did not happen, d's failed,
    // e was renamed again by someone else since.
    objects_.objects.insert(Dn(u"a new"_s), {});
    objects_.objects.insert(Dn(u"b new"_s), {});
    objects_.objects.insert(Dn(u"c"_s), {});
    objects_.objects.insert(Dn(u"d"_s), {});
    objects_.objects.insert(Dn(u"other"_s), {});
    // Builds the [MOVING] line for a rename from one test CN to another.
    auto move = [](const QString& from, const QString& to) { return u"[MOVING] \"%1\" -> \"%2\"\n"_s.arg(Dn(from), Dn(to)); };
    const QString text = move(u"a"_s, u"a new"_s) + u"[OK]     \"%1\"\n"_s.arg(Dn(u"a new"_s)) + move(u"b"_s, u"b new"_s)
                         + u"[OK]     \"%1\"\n"_s.arg(Dn(u"b new"_s)) + move(u"c"_s, u"c new"_s) + move(u"d"_s, u"d new"_s)
                         + u"[ERROR]  \"%1\" / Access is denied. (Code : 0x80070005)\n"_s.arg(Dn(u"d new"_s))
                         + move(u"e"_s, u"e new"_s) + u"[OK]     \"%1\"\n"_s.arg(Dn(u"e new"_s));
    ListLog log;
    // A real undo, with no dry-run options.
    const PassSummary summary = RunUndoCommand(u"srv"_s, ParseJournal(text), log, progress_);
    // d's rename was refused: it changed nothing, and is not looked up.
    QCOMPARE(log.lines_, (QStringList{QString(112, u'#'),
                                      u"[ERROR]  \"%1\" / the object is under neither name: renamed or deleted since "
                                      "the pass, left as it is (Code : 0x80072030)"_s.arg(Dn(u"e new"_s)),
                                      u"[-----] "_s + Dn(u"c"_s),
                                      u"[MOVING] \"%1\" -> \"%2\""_s.arg(Dn(u"b new"_s), Dn(u"b"_s)),
                                      u"[OK]     \"%1\""_s.arg(Dn(u"b"_s)),
                                      u"[MOVING] \"%1\" -> \"%2\""_s.arg(Dn(u"a new"_s), Dn(u"a"_s)),
                                      u"[OK]     \"%1\""_s.arg(Dn(u"a"_s))}));
    QCOMPARE(summary.renamed, 2);
    QCOMPARE(summary.unchanged, 1);
    QCOMPARE(summary.failed, 1);
    QCOMPARE(summary.skipped, 1);
    // Only b and a are moved back, b first since undo runs in reverse. Each move gives just the
    // new CN, not the full DN.
    QCOMPARE(objects_.moves.size(), size_t(2));
    QCOMPARE(objects_.moves.front().newName, u"CN=b"_s);
    // No bind may touch d, the object whose rename had failed.
    for (const auto& bind : objects_.binds)
        QVERIFY2(!bind.path.contains(u"CN=d"_s), qPrintable(bind.path));
}

void TestJournal::dryRunPredictsTheRealPassErrors()
{
    platform::ScopedPlatform<platform::ObjectAccess> o(objects_);
    platform::ScopedPlatform<platform::KernelServices> k(kernel_);
    // The fake returns these texts for these codes, and the predicted errors must carry them.
    kernel_.messages.insert(0x80071392u, u"The object already exists."_s);
    kernel_.messages.insert(0x80072030u, u"There is no such object on the server."_s);
    // Two users get the same name; one name is taken in the directory; x swaps into
    // the name y leaves first; a line repeats an object already renamed.
    for (const QString& cn : {u"u1"_s, u"u2"_s, u"u3"_s, u"taken"_s, u"y"_s, u"x"_s})
        objects_.objects.insert(Dn(cn), {});
    // The formula "%USER_TITLE%" makes each title the new CN. The second Boss clashes with the
    // first, "taken" clashes with an existing object, and "Other" names u1 after it has already
    // become Boss.
    const QStringList input{Record(u"Boss"_s, u"1"_s, u"u1"_s), Record(u"Boss"_s, u"2"_s, u"u2"_s),
                            Record(u"taken"_s, u"3"_s, u"u3"_s), Record(u"Z"_s, u"4"_s, u"y"_s),
                            Record(u"Y"_s, u"5"_s, u"x"_s),       Record(u"Other"_s, u"1"_s, u"u1"_s)};
    auto errorsOf = [](const QStringList& lines) {
        QStringList errors;
        for (const QString& line : lines) {
            if (line.startsWith(u"[ERROR]"_s))
                errors << line;
        }
        return errors;
    };

    ListLog dry(input);
    // Given to the dry run so that the pass predicts clashes against the fake directory without
    // moving anything.
    ClashPredictor clashes(u"srv"_s);
    RenameOptions options;
    options.dryRun = true;
    options.clashes = &clashes;
    RunRenameCommand({u"srv"_s, u"%USER_TITLE%"_s, input}, dry, progress_, options);
    QVERIFY(objects_.moves.empty());
    QVERIFY(!clashes.unreachable());

    // Exactly three errors are expected, each naming the new DN. The swap of x into the name that
    // y leaves gets none.
    QCOMPARE(errorsOf(dry.lines_),
             (QStringList{u"[ERROR]  \"%1\" / The object already exists. (Code : 0x80071392)"_s.arg(Dn(u"Boss"_s)),
                          u"[ERROR]  \"%1\" / The object already exists. (Code : 0x80071392)"_s.arg(Dn(u"taken"_s)),
                          u"[ERROR]  \"%1\" / There is no such object on the server. (Code : 0x80072030)"_s.arg(
                              Dn(u"Other"_s))}));
}

// Creates a QCoreApplication without a GUI and runs every test slot of TestJournal.
QTEST_GUILESS_MAIN(TestJournal)
#include "tst_journal.moc"
