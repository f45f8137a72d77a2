// The colours a log line gets from the log styler, read back from the document as the
// view draws them, and how far an edit re-colours the lines below it.
#include "highlight/LogHighlighter.h"
#include "highlight/TovrinLogStyler.h"

#include <QTest>
#include <QCoreApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <functional>

using namespace lumeran;
using namespace Qt::StringLiterals;

namespace {

// How a character looks: what the user sees of its run.
struct Look {
    QColor text;
    QColor background;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // Defaulted equality compares all five members, so Merged joins neighbours only when every
    // attribute matches.
    friend bool operator==(const Look&, const Look&) = default;
};

// One run of text with a single look. DrawnSpans makes one per character, and Merged joins them.
struct Span {
    QString text;
    Look look;
    friend bool operator==(const Span&, const Span&) = default;
};
using Spans = QList<Span>;

const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);

// The expected looks, written from the log view's colour table.
const Look kPlain{kBlack, kWhite};
// Aggregate order is text, background, bold, italic, underline. So kOk is white bold text on
// green, kString is green italic text on white, and kUrl is blue underlined text on white.
const Look kOk{kWhite, QColor(0, 128, 0), true};
const Look kUnchanged{kWhite, QColor(128, 128, 128), true};
const Look kInfo{kWhite, QColor(0, 0, 255), true};
const Look kError{kWhite, QColor(255, 0, 0), true};
const Look kWarning{kBlack, QColor(255, 255, 0), true};
const Look kMoving{kBlack, QColor(0, 255, 0), true};
const Look kString{QColor(0, 128, 0), kWhite, false, true};
const Look kHash{QColor(0, 128, 128), kWhite, true};
const Look kSemicolon{QColor(128, 0, 128), QColor(255, 255, 0), true};
const Look kNumber{kBlack, kWhite, true};
const Look kComment{QColor(0, 0, 128), kWhite, false, true};
const Look kUrl{QColor(0, 0, 255), kWhite, false, false, true};

// Without a format a character shows the view's black text on its white background.
Look LookOf(const QTextCharFormat& format)
{
    // Starts from kPlain so that a format without a foreground or background brush keeps the
    // view's black on white. hasProperty tells an unset brush from a set one.
    Look look = kPlain;
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        look.text = format.foreground().color();
    if (format.hasProperty(QTextFormat::BackgroundBrush))
        look.background = format.background().color();
    // Any weight at or above QFont::Bold counts as bold. Lighter weights such as QFont::DemiBold
    // do not.
    look.bold = format.fontWeight() >= QFont::Bold;
    look.italic = format.fontItalic();
    look.underline = format.fontUnderline();
    return look;
}

Spans Merged(const Spans& spans)
{
    Spans merged;
    for (const Span& span : spans) {
        // Empty spans are dropped and neighbours with equal looks are joined. That way the
        // per-character output of DrawnSpans and hand-written expectations that split the text
        // differently compare equal: the four kOk characters of "[OK]" become one span.
        if (span.text.isEmpty())
            continue;
        if (!merged.isEmpty() && merged.last().look == span.look)
            merged.last().text += span.text;
        else
            merged.append(span);
    }
    return merged;
}

QString Describe(const Look& look)
{
    // Any look other than kPlain prints as, for example, "#ffffff on #008000 bold".
    if (look == kPlain)
        return u"plain"_s;
    QString text = look.text.name() + u" on "_s + look.background.name();
    if (look.bold)
        text += u" bold"_s;
    if (look.italic)
        text += u" italic"_s;
    if (look.underline)
        text += u" underline"_s;
    return text;
}

// One span per line of output, so a failure shows where the colours part.
QString Render(const Spans& spans)
{
    QString text;
    for (const Span& span : Merged(spans)) {
        QString shown = span.text;
        // Line breaks are escaped so that each span stays on one output line, even a span that
        // crosses lines, such as the search messages.
        shown.replace(u'\n', u"\\n"_s);
        text += u"'"_s + shown + u"' "_s + Describe(span.look) + u'\n';
    }
    return text;
}

// One line as drawn: every character with its look.
Spans DrawnSpans(const QTextBlock& block)
{
    Spans spans;
    const QString text = block.text();
    // Every character starts plain, and each layout format range then overwrites its characters,
    // so a later range wins where ranges overlap. The i < text.size() bound stops a range that
    // runs past the end of the line from indexing beyond it.
    QList<Look> looks(text.size(), kPlain);
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        for (int i = range.start; i < range.start + range.length && i < text.size(); ++i)
            looks[i] = LookOf(range.format);
    }
    for (qsizetype i = 0; i < text.size(); ++i)
        spans.append(Span{QString(text.at(i)), looks.at(i)});
    return spans;
}

// The whole document as drawn, line breaks plain.
Spans DrawnSpans(const QTextDocument& document)
{
    Spans spans;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // A plain "\n" span goes between blocks but not after the last one, matching how
        // setPlainText splits the expected text. A newline next to plain text merges with it, as
        // in the "\ne " span of the line-comment row.
        if (block != document.begin())
            spans.append(Span{u"\n"_s, kPlain});
        spans += DrawnSpans(block);
    }
    return spans;
}

// Runs the event loop until the highlighter has coloured every line.
void ColourEverything(const LogHighlighter& highlighter)
{
    while (highlighter.colouringPending())
        QCoreApplication::processEvents();
}

QString ResultLines(int count)
{
    QStringList lines;
    // Line i reads [OK] followed by a quoted name ending user<i>, so each line opens and closes
    // one string and leaves nothing open. Joining with '\n' gives exactly count blocks, the last
    // one naming user(count − 1).
    for (int i = 0; i < count; ++i)
        lines.append(u"[OK]     \"CN=user%1,OU=Staff,DC=example,DC=com\""_s.arg(i));
    return lines.join(u'\n');
}

} // namespace

// Lets a Spans column hold the expected spans in colours_data.
Q_DECLARE_METATYPE(Spans)

class TestLogColouring : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void colours_data();
    void colours();
    void editingALineKeepsTheLinesBelowWhenNothingNewIsCarried();
    void anOpenedQuoteRecoloursEveryLineBelowAndClosingItRestoresThem();
    void drawingReadsTheLinesDrawnAndWhatAnEditAboveThemChanged();
    void detachingTheStylerDrawsThePlainText();

private:
    // One const styler serves every test in the class.
    const TAdvTovrinLogMemoStyler styler_;
};

void TestLogColouring::colours_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Spans>("expected");
    // A line of 112 hashes, which the hash symbol style colours as a single run.
    const QString separator(112, u'#');

    // The rename command's result lines.
    QTest::newRow("success line")
        << u"[OK]     \"CN=Doe John,OU=Staff,DC=example,DC=com\""_s
        << Spans{{u"[OK]"_s, kOk}, {u"     "_s, kPlain}, {u"\"CN=Doe John,OU=Staff,DC=example,DC=com\""_s, kString}};
    // The error code shows where a number stops: "0x80070005" gives the number "0" and leaves the
    // rest plain, because a letter follows. In the next row, 2 and 15 stand between spaces and are
    // numbers.
    QTest::newRow("failure line")
        << u"[ERROR]  \"CN=x,DC=y\" / Access is denied. (Code : 0x80070005)"_s
        << Spans{{u"[ERROR]"_s, kError}, {u"  "_s, kPlain}, {u"\"CN=x,DC=y\""_s, kString},
                 {u" / Access is denied. (Code : "_s, kPlain}, {u"0"_s, kNumber}, {u"x80070005)"_s, kPlain}};
    QTest::newRow("failure line, numbers in the message")
        << u"[ERROR]  \"CN=x\" / 2 of 15 servers busy (Code : 0x0000200A)"_s
        << Spans{{u"[ERROR]"_s, kError}, {u"  "_s, kPlain}, {u"\"CN=x\""_s, kString}, {u" / "_s, kPlain},
                 {u"2"_s, kNumber}, {u" of "_s, kPlain}, {u"15"_s, kNumber},
                 {u" servers busy (Code : "_s, kPlain}, {u"0"_s, kNumber}, {u"x0000200A)"_s, kPlain}};
    QTest::newRow("attempt line")
        << u"[MOVING] \"CN=a,DC=b\" -> \"CN=c d,DC=b\""_s
        << Spans{{u"[MOVING]"_s, kMoving}, {u" "_s, kPlain}, {u"\"CN=a,DC=b\""_s, kString},
                 {u" -> "_s, kPlain}, {u"\"CN=c d,DC=b\""_s, kString}};
    QTest::newRow("unchanged line")
        << u"[-----] CN=jdoe2,OU=Staff,DC=example,DC=com"_s
        << Spans{{u"[-----]"_s, kUnchanged}, {u" CN=jdoe2,OU=Staff,DC=example,DC=com"_s, kPlain}};
    QTest::newRow("separator line") << separator << Spans{{separator, kHash}};
    // Semicolons get their own look and a field of digits is a number. Fields of letters, or a
    // name with '=' and commas, stay plain.
    QTest::newRow("record line")
        << u"Mr;John;Doe;12345;CN=jdoe,OU=Staff,DC=example,DC=com"_s
        << Spans{{u"Mr"_s, kPlain}, {u";"_s, kSemicolon}, {u"John"_s, kPlain}, {u";"_s, kSemicolon},
                 {u"Doe"_s, kPlain}, {u";"_s, kSemicolon}, {u"12345"_s, kNumber}, {u";"_s, kSemicolon},
                 {u"CN=jdoe,OU=Staff,DC=example,DC=com"_s, kPlain}};
    // Nothing in these lines is coloured: neither the three dots nor '!' get a look, and the line
    // breaks merge into one plain span.
    QTest::newRow("search messages")
        << u"LDAP search ...\nNo items found !\nRecherche LDAP ...\nReading attributes ..."_s
        << Spans{{u"LDAP search ...\nNo items found !\nRecherche LDAP ...\nReading attributes ..."_s, kPlain}};

    // Strings.
    QTest::newRow("quoted name with spaces")
        << u"x \"CN=Doe  John Jr,OU=Staff\" y"_s
        << Spans{{u"x "_s, kPlain}, {u"\"CN=Doe  John Jr,OU=Staff\""_s, kString}, {u" y"_s, kPlain}};
    // Inside a string, ';' and '#' keep the string look. Right after the closing quote, ';' is a
    // semicolon again.
    QTest::newRow("separators inside a string")
        << u"[OK]     \"CN=a;b#c,DC=d\";e"_s
        << Spans{{u"[OK]"_s, kOk}, {u"     "_s, kPlain}, {u"\"CN=a;b#c,DC=d\""_s, kString},
                 {u";"_s, kSemicolon}, {u"e"_s, kPlain}};
    QTest::newRow("braces and slashes inside a string")
        << u"\"a{b//c\" d"_s << Spans{{u"\"a{b//c\""_s, kString}, {u" d"_s, kPlain}};
    // Directly after a closing quote no word starts, so neither the 5 nor [OK] is coloured here.
    QTest::newRow("no number right after a string")
        << u"\"a\"5 \"b\"[OK]"_s
        << Spans{{u"\"a\""_s, kString}, {u"5 "_s, kPlain}, {u"\"b\""_s, kString}, {u"[OK]"_s, kPlain}};

    // Keywords: letter case, word starts and word ends.
    QTest::newRow("keywords without case")
        << u"[ok] [Ok] [error] [Moving] [-----] [info] [Warning]"_s
        << Spans{{u"[ok]"_s, kOk}, {u" "_s, kPlain}, {u"[Ok]"_s, kOk}, {u" "_s, kPlain},
                 {u"[error]"_s, kError}, {u" "_s, kPlain}, {u"[Moving]"_s, kMoving}, {u" "_s, kPlain},
                 {u"[-----]"_s, kUnchanged}, {u" "_s, kPlain}, {u"[info]"_s, kInfo}, {u" "_s, kPlain},
                 {u"[Warning]"_s, kWarning}};
    // A keyword needs a word start. A letter just before it, as in x[OK], leaves it plain, while a
    // symbol or a number just before it, in the next two rows, does not. The row above shows that
    // keywords match in any letter case.
    QTest::newRow("no word start inside a word") << u"x[OK] a[ERROR]"_s << Spans{{u"x[OK] a[ERROR]"_s, kPlain}};
    QTest::newRow("word start after a symbol")
        << u";[OK] #[ERROR]"_s
        << Spans{{u";"_s, kSemicolon}, {u"[OK]"_s, kOk}, {u" "_s, kPlain}, {u"#"_s, kHash}, {u"[ERROR]"_s, kError}};
    QTest::newRow("word start after a number")
        << u"5[OK] 1.5[MOVING]"_s
        << Spans{{u"5"_s, kNumber}, {u"[OK]"_s, kOk}, {u" "_s, kPlain}, {u"1.5"_s, kNumber}, {u"[MOVING]"_s, kMoving}};
    // A keyword must also end at a word end. A colon or a quote right after it keeps the word
    // going, so [OK] is not matched, although that quote still opens its string. A styled symbol
    // such as ';' or '#' does end the word.
    QTest::newRow("word runs on past a colon") << u"[OK]: done"_s << Spans{{u"[OK]: done"_s, kPlain}};
    QTest::newRow("word runs on into a string")
        << u"[OK]\"CN=x\""_s << Spans{{u"[OK]"_s, kPlain}, {u"\"CN=x\""_s, kString}};
    QTest::newRow("word ends at a symbol")
        << u"[OK];x [ERROR]#"_s
        << Spans{{u"[OK]"_s, kOk}, {u";"_s, kSemicolon}, {u"x "_s, kPlain}, {u"[ERROR]"_s, kError}, {u"#"_s, kHash}};
    QTest::newRow("keyword alone on its line") << u"[OK]"_s << Spans{{u"[OK]"_s, kOk}};

    // Numbers.
    QTest::newRow("second dot cuts the number back")
        << u"1.2.3"_s << Spans{{u"1"_s, kNumber}, {u".2.3"_s, kPlain}};
    QTest::newRow("lone dot") << u"."_s << Spans{{u"."_s, kNumber}};
    QTest::newRow("three dots") << u"..."_s << Spans{{u"..."_s, kPlain}};
    QTest::newRow("decimal and exponent")
        << u"1.5 2e10 -3 +.5"_s
        << Spans{{u"1.5"_s, kNumber}, {u" "_s, kPlain}, {u"2e10"_s, kNumber}, {u" "_s, kPlain},
                 {u"-3"_s, kNumber}, {u" "_s, kPlain}, {u"+.5"_s, kNumber}};
    // A sign belongs to a number only when a digit or a dot follows, as in -3 and +.5. Alone, or
    // in ->, it stays plain.
    QTest::newRow("lone signs are plain") << u"- + ->"_s << Spans{{u"- + ->"_s, kPlain}};
    // Digits glued after letters, as in x12, stay plain. Digits followed by letters keep only the
    // digits as a number.
    QTest::newRow("number stops at a letter")
        << u"12ab x12"_s << Spans{{u"12"_s, kNumber}, {u"ab x12"_s, kPlain}};
    QTest::newRow("number after a separator")
        << u"#5;7"_s << Spans{{u"#"_s, kHash}, {u"5"_s, kNumber}, {u";"_s, kSemicolon}, {u"7"_s, kNumber}};
    // Only ASCII digits make a number, so the non-ASCII character before the space stays plain.
    QTest::newRow("only ASCII digits") << u"\u0663 3"_s << Spans{{u"\u0663 "_s, kPlain}, {u"3"_s, kNumber}};

    // What stays open carries over to the lines below.
    QTest::newRow("quote in a record carried over")
        << u"M\"r;John;Doe;1;CN=a\n[OK]     \"CN=b\"\nnext; line"_s
        << Spans{{u"M"_s, kPlain}, {u"\"r;John;Doe;1;CN=a"_s, kString}, {u"\n"_s, kPlain},
                 {u"[OK]     \""_s, kString}, {u"CN=b"_s, kPlain}, {u"\""_s, kString}, {u"\n"_s, kPlain},
                 {u"next; line"_s, kString}};
    QTest::newRow("brace comment carried over")
        << u"a{b\nc}d"_s
        << Spans{{u"a"_s, kPlain}, {u"{b"_s, kComment}, {u"\n"_s, kPlain}, {u"c}"_s, kComment}, {u"d"_s, kPlain}};
    // A quote inside a brace comment is comment text and carries nothing, so after the closing
    // brace, 5 is a number again.
    QTest::newRow("quote inside a brace comment opens nothing")
        << u"{ \"x\n} 5"_s
        << Spans{{u"{ \"x"_s, kComment}, {u"\n"_s, kPlain}, {u"}"_s, kComment}, {u" "_s, kPlain}, {u"5"_s, kNumber}};
    QTest::newRow("brace inside a string opens nothing")
        << u"\"a{b\nc\"d"_s
        << Spans{{u"\"a{b"_s, kString}, {u"\n"_s, kPlain}, {u"c\""_s, kString}, {u"d"_s, kPlain}};
    // The first '}' ends the comment, and the second '}' is plain.
    QTest::newRow("braces do not nest")
        << u"{a{b}c}"_s << Spans{{u"{a{b}"_s, kComment}, {u"c}"_s, kPlain}};
    QTest::newRow("line comment")
        << u"see // note"_s << Spans{{u"see "_s, kPlain}, {u"// note"_s, kComment}};
    // A line comment takes the rest of its line. A quote or brace inside it opens nothing for the
    // next line.
    QTest::newRow("line comment ends with its line")
        << u"a//b \"c {d\ne 5"_s
        << Spans{{u"a"_s, kPlain}, {u"//b \"c {d"_s, kComment}, {u"\ne "_s, kPlain}, {u"5"_s, kNumber}};

    // URL pieces.
    QTest::newRow("url pieces among words")
        << u"see www.example.com/a\"b and HTTP://X.ORG/;x"_s
        << Spans{{u"see "_s, kPlain}, {u"www.example.com/a\"b"_s, kUrl}, {u" and "_s, kPlain},
                 {u"HTTP://X.ORG/;x"_s, kUrl}};
    QTest::newRow("every url prefix")
        << u"http://a https://b ftp://c nntp://d file://e mailto:f WWW.g"_s
        << Spans{{u"http://a"_s, kUrl}, {u" "_s, kPlain}, {u"https://b"_s, kUrl}, {u" "_s, kPlain},
                 {u"ftp://c"_s, kUrl}, {u" "_s, kPlain}, {u"nntp://d"_s, kUrl}, {u" "_s, kPlain},
                 {u"file://e"_s, kUrl}, {u" "_s, kPlain}, {u"mailto:f"_s, kUrl}, {u" "_s, kPlain},
                 {u"WWW.g"_s, kUrl}};
    QTest::newRow("glued url is no url") << u"xwww.example.com"_s << Spans{{u"xwww.example.com"_s, kPlain}};
    QTest::newRow("glued url: its slashes open a line comment")
        << u"(http://a b"_s << Spans{{u"(http:"_s, kPlain}, {u"//a b"_s, kComment}};
    // Neither a single slash after the scheme nor "www" without a following dot makes a piece.
    QTest::newRow("almost a url") << u"http:/a www"_s << Spans{{u"http:/a www"_s, kPlain}};
    // A piece inside an open string takes the URL look, and its quote does not close the string.
    // The string look resumes after the piece, and the last quote closes the string.
    QTest::newRow("url inside an open string")
        << u"\"a http://x.org/\"y b\""_s
        << Spans{{u"\"a "_s, kString}, {u"http://x.org/\"y"_s, kUrl}, {u" b\""_s, kString}};
    // URL pieces are picked out inside both kinds of comment, with the comment look on either side
    // of them.
    QTest::newRow("url inside comments")
        << u"{ www.x.org } // ftp://y z"_s
        << Spans{{u"{ "_s, kComment}, {u"www.x.org"_s, kUrl}, {u" }"_s, kComment}, {u" "_s, kPlain},
                 {u"// "_s, kComment}, {u"ftp://y"_s, kUrl}, {u" z"_s, kComment}};
    QTest::newRow("quote glued before a url")
        << u"\"http://x.org\" a"_s << Spans{{u"\"http://x.org\""_s, kString}, {u" a"_s, kPlain}};
    // A quote inside a piece opens no string, so " c" after it is plain.
    QTest::newRow("quote in a url opens nothing")
        << u"www.a\"b c"_s << Spans{{u"www.a\"b"_s, kUrl}, {u" c"_s, kPlain}};
}

void TestLogColouring::colours()
{
    QFETCH(QString, text);
    QFETCH(Spans, expected);
    // Checks that the expected spans spell out the input, so a mistyped row fails at this point
    // rather than in the drawn comparison.
    QString expectedText;
    for (const Span& span : expected)
        expectedText += span.text;
    QCOMPARE(expectedText, text);

    QTextDocument document;
    document.setPlainText(text);
    LogHighlighter highlighter(styler_, DefaultUrlStyle(), &document);
    // The drawn formats are read straight after rehighlight(), without running the event loop.
    highlighter.rehighlight();
    QCOMPARE(Render(DrawnSpans(document)), Render(expected));
}

void TestLogColouring::editingALineKeepsTheLinesBelowWhenNothingNewIsCarried()
{
    QTextDocument document;
    // A thousand result lines, each closing its own string. After colouring everything, each line
    // has been read once.
    document.setPlainText(ResultLines(1000));
    LogHighlighter highlighter(styler_, DefaultUrlStyle(), &document);
    ColourEverything(highlighter);
    QCOMPARE(highlighter.linesRead(), 1000);

    const auto linesReadFor = [&](const std::function<void()>& edit) {
        const qint64 before = highlighter.linesRead();
        edit();
        ColourEverything(highlighter);
        return highlighter.linesRead() - before;
    };
    QTextCursor cursor(&document);
    // The edited line, the next one, and the edited line again to see what it carries.
    QCOMPARE(linesReadFor([&] { cursor.insertText(u"x"_s); }), 3);
    QCOMPARE(linesReadFor([&] { cursor.deletePreviousChar(); }), 3);
    // " {a}" opens and closes a comment on the same line, so what the line carries is unchanged
    // and the count stays at three.
    QCOMPARE(linesReadFor([&] {
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.insertText(u" {a}"_s);
    }), 3);
}

void TestLogColouring::anOpenedQuoteRecoloursEveryLineBelowAndClosingItRestoresThem()
{
    QTextDocument document;
    // A fresh QTextCursor sits at position 0, so the quote goes in at the start of the first line.
    document.setPlainText(ResultLines(300));
    LogHighlighter highlighter(styler_, DefaultUrlStyle(), &document);
    ColourEverything(highlighter);
    const QString before = Render(DrawnSpans(document));

    QTextCursor cursor(&document);
    cursor.insertText(u"\""_s);
    ColourEverything(highlighter);
    // Every quote below now closes a string instead of opening one: the labels are
    // inside strings and the names are plain, down to the last line.
    const Spans lastLine{{u"[OK]     \""_s, kString}, {u"CN=user299,OU=Staff,DC=example,DC=com"_s, kPlain},
                         {u"\""_s, kString}};
    QCOMPARE(Render(DrawnSpans(document.lastBlock())), Render(lastLine));

    // Deleting the quote must restore the first colouring of the whole document, compared span by
    // span.
    cursor.deletePreviousChar();
    ColourEverything(highlighter);
    QCOMPARE(Render(DrawnSpans(document)), before);
}

void TestLogColouring::drawingReadsTheLinesDrawnAndWhatAnEditAboveThemChanged()
{
    QTextDocument document;
    document.setPlainText(ResultLines(1000));
    LogHighlighter highlighter(styler_, DefaultUrlStyle(), &document);
    // Blocks 900 to 939, 40 lines in all. No event loop runs in this test, so linesRead changes
    // only through colourForDrawing.
    const QTextBlock first = document.findBlockByNumber(900);
    const QTextBlock last = document.findBlockByNumber(939);
    const auto linesReadToDraw = [&] {
        const qint64 before = highlighter.linesRead();
        highlighter.colourForDrawing(first, last);
        return highlighter.linesRead() - before;
    };
    // The first drawing reads the lines above once to learn what they leave open.
    QCOMPARE(linesReadToDraw(), 900 + 40);
    QCOMPARE(Render(DrawnSpans(last)), Render(Spans{{u"[OK]"_s, kOk}, {u"     "_s, kPlain},
                                                     {u"\"CN=user939,OU=Staff,DC=example,DC=com\""_s, kString}}));
    // Drawing them again reads only them; so does drawing them after an edit below.
    QCOMPARE(linesReadToDraw(), 40);
    QTextCursor below(document.findBlockByNumber(990));
    below.insertText(u"\""_s);
    QCOMPARE(linesReadToDraw(), 40);
    // An edit above them is read from the edited line down.
    QTextCursor above(document.findBlockByNumber(500));
    above.insertText(u"\""_s);
    QCOMPARE(linesReadToDraw(), 400 + 40);
    QCOMPARE(Render(DrawnSpans(last)), Render(Spans{{u"[OK]     \""_s, kString},
                                                     {u"CN=user939,OU=Staff,DC=example,DC=com"_s, kPlain},
                                                     {u"\""_s, kString}}));
}

void TestLogColouring::detachingTheStylerDrawsThePlainText()
{
    QTextDocument document;
    document.setPlainText(u"[OK]     \"CN=x\""_s);
    {
        // The highlighter lives only in this scope. The check inside it shows the line was
        // coloured, so the check after it is destroyed shows that the text goes back to plain.
        LogHighlighter highlighter(styler_, DefaultUrlStyle(), &document);
        highlighter.rehighlight();
        QVERIFY(Render(DrawnSpans(document)) != Render(Spans{{document.toPlainText(), kPlain}}));
    }
    QCOMPARE(Render(DrawnSpans(document)), Render(Spans{{document.toPlainText(), kPlain}}));
}

// QTEST_MAIN creates an application object, which the event-loop runs in ColourEverything need.
QTEST_MAIN(TestLogColouring)
#include "tst_logcolouring.moc"
