// The log styler's values and the tokenizer's carried state, URL pieces and runs.
#include "highlight/LogTokenizer.h"
#include "highlight/TovrinLogStyler.h"

#include <QTest>

using namespace lumeran;
using namespace Qt::StringLiterals;

// Registers the style enum and the font-style flags so that they can be data columns and be
// fetched.
Q_DECLARE_METATYPE(lumeran::TStyleType)
Q_DECLARE_METATYPE(lumeran::TFontStyles)

namespace {

// The block-state integers of the three carried states these rows use: nothing open, an open brace
// comment, and the open string built by string(0).
const int kNothing = CarriedState::nothing().toBlockState();
const int kBrace = CarriedState::braceComment().toBlockState();
const int kQuote = CarriedState::string(0).toBlockState();

} // namespace

class TestLogTokenizer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void stylerTexts_data();
    void stylerTexts();
    void stylerCommentAndNumberStyles();
    void stylerElementStyles_data();
    void stylerElementStyles();
    void carriedState_data();
    void carriedState();
    void carryWhereANumberOrKeywordSwallowsAnOpener_data();
    void carryWhereANumberOrKeywordSwallowsAnOpener();
    void blockStateOfTheFirstLine();
    void urlPieceAt_data();
    void urlPieceAt();
    void runsCoverTheLine_data();
    void runsCoverTheLine();
    void runsAreAppended();

private:
    // Shared styler under test. carryWhereANumberOrKeywordSwallowsAnOpener builds its own instead.
    const TAdvTovrinLogMemoStyler styler_;
};

void TestLogTokenizer::stylerTexts_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    // Version is read through a method, while the other texts are plain fields of the styler.
    QTest::newRow("Version") << styler_.Version() << u"1.0"_s;
    QTest::newRow("Description") << styler_.Description << u"LOG Files (LOG)"_s;
    QTest::newRow("Filter") << styler_.Filter << u"LOG Files (*.log)|*.log"_s;
    QTest::newRow("DefaultExtension") << styler_.DefaultExtension << u".log"_s;
    QTest::newRow("StylerName") << styler_.StylerName << u"LOG Files"_s;
    QTest::newRow("Extensions") << styler_.Extensions << u"log"_s;
    QTest::newRow("MultiCommentLeft") << styler_.MultiCommentLeft << u"{"_s;
    QTest::newRow("MultiCommentRight") << styler_.MultiCommentRight << u"}"_s;
    QTest::newRow("LineComment") << styler_.LineComment << u"//"_s;
}

void TestLogTokenizer::stylerTexts()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

void TestLogTokenizer::stylerCommentAndNumberStyles()
{
    // The same looks as kComment and kNumber in the colouring test: navy italic comments and black
    // bold numbers, both on white.
    QCOMPARE(styler_.CommentStyle.TextColor, QColor(0, 0, 128));
    QCOMPARE(styler_.CommentStyle.BkColor, QColor(255, 255, 255));
    QCOMPARE(styler_.CommentStyle.Style, TFontStyles(TFontStyle::Italic));
    QCOMPARE(styler_.NumberStyle.TextColor, QColor(0, 0, 0));
    QCOMPARE(styler_.NumberStyle.BkColor, QColor(255, 255, 255));
    QCOMPARE(styler_.NumberStyle.Style, TFontStyles(TFontStyle::Bold));
}

void TestLogTokenizer::stylerElementStyles_data()
{
    // index is the position in AllStyles, and the rows cover all nine styles in order.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("info");
    QTest::addColumn<TStyleType>("type");
    QTest::addColumn<QColor>("textColor");
    QTest::addColumn<TFontStyles>("fontStyle");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QStringList>("keywords");
    QTest::addColumn<QString>("brackets");
    QTest::addColumn<QString>("symbols");

    const QColor white(255, 255, 255);
    const QColor black(0, 0, 0);
    const TFontStyles bold(TFontStyle::Bold);
    const TFontStyles italic(TFontStyle::Italic);
    const TStyleType keyword = TStyleType::stKeyword;
    // The six keyword styles each match one bracketed word. Only warning and moving use black
    // text, on yellow and on green.
    QTest::newRow("1 ok") << 0 << u"Log OK"_s << keyword << white << bold << QColor(0, 128, 0)
                          << QStringList{u"[OK]"_s} << QString() << QString();
    QTest::newRow("2 unchanged") << 1 << u"Log -----"_s << keyword << white << bold << QColor(128, 128, 128)
                                 << QStringList{u"[-----]"_s} << QString() << QString();
    QTest::newRow("3 info") << 2 << u"Log Info"_s << keyword << white << bold << QColor(0, 0, 255)
                            << QStringList{u"[INFO]"_s} << QString() << QString();
    QTest::newRow("4 error") << 3 << u"LOG Error"_s << keyword << white << bold << QColor(255, 0, 0)
                             << QStringList{u"[ERROR]"_s} << QString() << QString();
    QTest::newRow("5 warning") << 4 << u"LOG Warning"_s << keyword << black << bold << QColor(255, 255, 0)
                               << QStringList{u"[WARNING]"_s} << QString() << QString();
    QTest::newRow("6 moving") << 5 << u"LOG MOVING"_s << keyword << black << bold << QColor(0, 255, 0)
                              << QStringList{u"[MOVING]"_s} << QString() << QString();
    // The quote style is a bracket whose start and end are both '"'. The two symbol styles list
    // the characters they colour: '#' three times for the hash style and ';' for the semicolon
    // style.
    QTest::newRow("7 quote") << 6 << u"Double Quote"_s << TStyleType::stBracket << QColor(0, 128, 0) << italic
                             << white << QStringList{} << u"\"\""_s << QString();
    QTest::newRow("8 hash") << 7 << u"LOG Symbols"_s << TStyleType::stSymbol << QColor(0, 128, 128) << bold
                            << white << QStringList{} << QString() << u"###"_s;
    QTest::newRow("9 semicolon") << 8 << u"LOG Symbols"_s << TStyleType::stSymbol << QColor(128, 0, 128) << bold
                                 << QColor(255, 255, 0) << QStringList{} << QString() << u";"_s;
}

void TestLogTokenizer::stylerElementStyles()
{
    QFETCH(int, index);
    QFETCH(QString, info);
    QFETCH(TStyleType, type);
    QFETCH(QColor, textColor);
    QFETCH(TFontStyles, fontStyle);
    QFETCH(QColor, background);
    QFETCH(QStringList, keywords);
    QFETCH(QString, brackets);
    QFETCH(QString, symbols);

    // Exactly nine styles are required, so an added or dropped style fails here before any index
    // is read.
    QCOMPARE(styler_.AllStyles.size(), 9);
    const TElementStyle& style = styler_.AllStyles.at(index);
    QCOMPARE(style.Info, info);
    QCOMPARE(style.StyleType, type);
    QCOMPARE(style.Font.Color, textColor);
    QCOMPARE(style.Font.Style, fontStyle);
    QCOMPARE(style.BGColor, background);
    QCOMPARE(style.KeyWords, keywords);
    // Start and end are single characters, and null ones are skipped, so styles without brackets
    // compare against an empty string.
    QString bracketChars;
    if (!style.BracketStart.isNull())
        bracketChars += style.BracketStart;
    if (!style.BracketEnd.isNull())
        bracketChars += style.BracketEnd;
    QCOMPARE(bracketChars, brackets);
    QCOMPARE(style.Symbols, symbols);
    // No element defines its own comment delimiters; comments come from the styler's
    // MultiCommentLeft, MultiCommentRight and LineComment.
    QVERIFY(style.CommentLeft.isEmpty());
    QVERIFY(style.CommentRight.isEmpty());
}

void TestLogTokenizer::carriedState_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    // An empty line passes any state through unchanged.
    QTest::newRow("empty line keeps nothing") << QString() << kNothing << kNothing;
    QTest::newRow("empty line keeps a string") << QString() << kQuote << kQuote;
    QTest::newRow("empty line keeps a comment") << QString() << kBrace << kBrace;
    QTest::newRow("closed string") << u"a \"b c\" d"_s << kNothing << kNothing;
    QTest::newRow("open string") << u"Mr\";John"_s << kNothing << kQuote;
    QTest::newRow("string closed on a later line") << u"x\" [OK]"_s << kQuote << kNothing;
    // A brace inside an open string opens no comment, and a quote inside an open brace comment
    // opens no string.
    QTest::newRow("string still open") << u"no quote here {"_s << kQuote << kQuote;
    QTest::newRow("open brace") << u"a{b"_s << kNothing << kBrace;
    QTest::newRow("brace closed on a later line") << u"c}d"_s << kBrace << kNothing;
    QTest::newRow("brace still open") << u"x \" y"_s << kBrace << kBrace;
    // Whatever is still open at the end of the line is carried: a closed string followed by an
    // open brace carries the brace, and the reverse order carries the string.
    QTest::newRow("string then brace") << u"\"a\" {"_s << kNothing << kBrace;
    QTest::newRow("brace then string") << u"{a} \""_s << kNothing << kQuote;
    // A line comment carries nothing, and a // inside an open string is string text, not a
    // comment.
    QTest::newRow("line comment carries nothing") << u"a // \" {"_s << kNothing << kNothing;
    QTest::newRow("line comment inside a string") << u"\"a // b"_s << kNothing << kQuote;
    // Quotes and braces inside a URL piece neither open, close nor end anything, whatever was open
    // before the line.
    QTest::newRow("quote in a url piece") << u"see www.x.org/\"a"_s << kNothing << kNothing;
    QTest::newRow("brace in a url piece") << u"http://x/{"_s << kNothing << kNothing;
    QTest::newRow("url piece keeps a string open") << u"a http://x/\" b"_s << kQuote << kQuote;
    QTest::newRow("closing brace in a url piece") << u"www.x/}"_s << kBrace << kBrace;
}

void TestLogTokenizer::carriedState()
{
    QFETCH(QString, line);
    QFETCH(int, before);
    QFETCH(int, after);
    // tokenize appends runs and returns the end state, while carry returns the end state alone.
    // Each row passes only if both give the same state.
    const LogTokenizer tokenizer(styler_);
    QList<StyledRun> runs;
    const CarriedState end = tokenizer.tokenize(line, CarriedState::fromBlockState(before), runs);
    QCOMPARE(end.toBlockState(), after);
    // Reading only what the line leaves open gives the same.
    QCOMPARE(tokenizer.carry(line, CarriedState::fromBlockState(before)).toBlockState(), after);
}

void TestLogTokenizer::carryWhereANumberOrKeywordSwallowsAnOpener_data()
{
    QTest::addColumn<QString>("commentLeft");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("after");
    // The keyword x"y contains a quote. Where it matches, the quote is part of the keyword and
    // opens nothing; x"z is no keyword, so its quote opens a string.
    QTest::newRow("quote inside a keyword") << u"{"_s << u"x\"y"_s << u"a x\"y b"_s << kNothing;
    QTest::newRow("quote after the keyword") << u"{"_s << u"x\"y"_s << u"x\"z b"_s << kQuote;
    // With e{ as the comment opener, the e of 1e{ is read as part of the number, so no comment
    // opens. With a space before e{, the comment does open.
    QTest::newRow("opener inside a number") << u"e{"_s << u"none"_s << u"1e{ b"_s << kNothing;
    QTest::newRow("opener after a number") << u"e{"_s << u"none"_s << u"1 e{ b"_s << kBrace;
}

void TestLogTokenizer::carryWhereANumberOrKeywordSwallowsAnOpener()
{
    QFETCH(QString, commentLeft);
    QFETCH(QString, keyword);
    QFETCH(QString, line);
    QFETCH(int, after);
    // A styler built from scratch with one keyword style and one quote bracket, plus the comment
    // delimiters set just below.
    TAdvCustomMemoStyler styler;
    styler.MultiCommentLeft = commentLeft;
    styler.MultiCommentRight = u"}"_s;
    styler.LineComment = u"//"_s;
    TElementStyle word;
    word.KeyWords = QStringList{keyword};
    TElementStyle quote;
    quote.StyleType = TStyleType::stBracket;
    quote.BracketStart = quote.BracketEnd = u'"';
    styler.AllStyles = {word, quote};
    const LogTokenizer tokenizer(styler);
    QList<StyledRun> runs;
    QCOMPARE(tokenizer.tokenize(line, CarriedState::nothing(), runs).toBlockState(), after);
    QCOMPARE(tokenizer.carry(line, CarriedState::nothing()).toBlockState(), after);
}

void TestLogTokenizer::blockStateOfTheFirstLine()
{
    // A block that was never coloured has the state -1: nothing is open before it.
    QCOMPARE(CarriedState::fromBlockState(-1), CarriedState::nothing());
    // Each carried state must survive a round trip through its integer.
    for (const CarriedState state : {CarriedState::nothing(), CarriedState::braceComment(), CarriedState::string(0)})
        QCOMPARE(CarriedState::fromBlockState(state.toBlockState()), state);
}

void TestLogTokenizer::urlPieceAt_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("piece");
    const QString line = u"see www.example.com/x now"_s;
    // In this line the piece spans indices 4 to 20, which is 17 characters. Any index inside it
    // returns the whole piece, while an index outside the piece or outside the line returns an
    // empty span.
    QTest::newRow("first character") << line << 4 << u"www.example.com/x"_s;
    QTest::newRow("last character") << line << 20 << u"www.example.com/x"_s;
    QTest::newRow("space after") << line << 21 << QString();
    QTest::newRow("word before") << line << 1 << QString();
    QTest::newRow("out of range") << line << int(line.size()) << QString();
    QTest::newRow("negative") << line << -1 << QString();
    QTest::newRow("glued") << u"xhttp://a"_s << 3 << QString();
    QTest::newRow("upper case scheme") << u"MAILTO:a@b.c"_s << 0 << u"MAILTO:a@b.c"_s;
    QTest::newRow("only A to Z are lowered") << u"\u0130www.x"_s << 2 << QString();
    // Index 13 is the quote, and the piece still runs from the start of the line to its end, quote
    // included.
    QTest::newRow("whole line") << u"file:///tmp/a\"b"_s << 13 << u"file:///tmp/a\"b"_s;
}

void TestLogTokenizer::urlPieceAt()
{
    QFETCH(QString, line);
    QFETCH(int, index);
    QFETCH(QString, piece);
    const TextSpan span = UrlPieceAt(line, index);
    // An empty span yields an empty string, and IsUrlPiece must accept exactly the pieces that
    // UrlPieceAt finds.
    QCOMPARE(line.mid(span.start, span.length), piece);
    QCOMPARE(IsUrlPiece(line.mid(span.start, span.length)), !piece.isEmpty());
}

void TestLogTokenizer::runsCoverTheLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("before");
    QTest::newRow("result line") << u"[MOVING] \"CN=a,DC=b\" -> \"CN=c,DC=b\""_s << kNothing;
    QTest::newRow("record line") << u"Mr;John;Doe;12345;CN=jdoe,DC=x"_s << kNothing;
    QTest::newRow("separator") << QString(112, u'#') << kNothing;
    QTest::newRow("mixed") << u"  a{b}c // d www.e \"f 1.2.3 ..."_s << kNothing;
    QTest::newRow("inside a string") << u"a b ; # c\" d"_s << kQuote;
    QTest::newRow("inside a comment") << u"a } b"_s << kBrace;
    QTest::newRow("spaces only") << u"    "_s << kNothing;
}

void TestLogTokenizer::runsCoverTheLine()
{
    QFETCH(QString, line);
    QFETCH(int, before);
    const LogTokenizer tokenizer(styler_);
    QList<StyledRun> runs;
    tokenizer.tokenize(line, CarriedState::fromBlockState(before), runs);
    // The runs must tile the line. Each starts where the previous one ended, none is empty,
    // neighbours differ in style, and together they reach the line's length, including for a line
    // of spaces only.
    int next = 0;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        QCOMPARE(runs.at(i).start, next);
        QVERIFY(runs.at(i).length > 0);
        if (i > 0)
            QVERIFY(!(runs.at(i).style == runs.at(i - 1).style));
        next += runs.at(i).length;
    }
    QCOMPARE(next, int(line.size()));
}

void TestLogTokenizer::runsAreAppended()
{
    const LogTokenizer tokenizer(styler_);
    // The run already in the list stays where it is. The new line's run is added after it with
    // start 0, counted from the start of its own line.
    QList<StyledRun> runs{StyledRun{0, 3, RunStyle::plain()}};
    tokenizer.tokenize(u"ab"_s, CarriedState::nothing(), runs);
    // The runs of the new line are not merged into what the list held before.
    QCOMPARE(runs.size(), 2);
    QCOMPARE(runs.at(1), (StyledRun{0, 2, RunStyle::plain()}));
}

// No application object is created, because these tests call the tokenizer and the styler
// directly.
QTEST_APPLESS_MAIN(TestLogTokenizer)
#include "tst_logtokenizer.moc"
