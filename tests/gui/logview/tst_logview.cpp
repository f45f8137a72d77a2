// The log view as the user meets it: its look, gutter, context menu, Tab keys, limited
// undo, plain-text clipboard, refused drops, URL clicks and colouring.
#include "gui/logview/LogViewWidget.h"
#include "highlight/LogHighlighter.h"
#include "highlight/LogTokenizer.h"
#include "highlight/TovrinLogStyler.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QMimeData>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

using namespace lumeran;
using namespace Qt::StringLiterals;

namespace {

using Setup = std::function<void(LogViewWidget&)>;

// kNavy is the selection highlight. kGrey is WindowText, the colour QFrame draws a plain box frame
// in.
const QColor kNavy(0, 0, 128);
const QColor kGrey(128, 128, 128);

void SetClipboard(std::unique_ptr<QMimeData> data)
{
    // The clipboard takes ownership of the QMimeData, so the unique_ptr releases it instead of
    // deleting it.
    QGuiApplication::clipboard()->setMimeData(data.release());
}

std::unique_ptr<QMimeData> TextData(const QString& text)
{
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    return data;
}

// Holds only text/html and no text/plain, to check that paste and the Paste entry ignore rich
// text.
std::unique_ptr<QMimeData> HtmlOnlyData(const QString& html)
{
    auto data = std::make_unique<QMimeData>();
    data->setHtml(html);
    return data;
}

void Select(LogViewWidget& view, int anchor, int position)
{
    QTextCursor cursor(view.document());
    cursor.setPosition(anchor);
    // The position may lie before the anchor, which gives an upward selection as in the tabKeys
    // row "selected upwards".
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    view.setTextCursor(cursor);
}

QString SelectedText(const LogViewWidget& view)
{
    // Converting the fragment to plain text turns the paragraph separators between lines into
    // "\n", so the expected texts here use "\n".
    return view.textCursor().selection().toPlainText();
}

// A point in the middle of the character at index of the given line, in viewport coordinates.
QPoint CharacterCentre(const LogViewWidget& view, int lineNumber, int index)
{
    const QTextBlock block = view.document()->findBlockByNumber(lineNumber);
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + index);
    const QRect caret = view.cursorRect(cursor);
    const int width = QFontMetrics(view.font()).horizontalAdvance(block.text().at(index));
    // The caret's left edge is the left of the character. Half its advance plus one lands inside
    // it: an advance of 7 gives left + 4.
    return QPoint(caret.left() + width / 2 + 1, caret.center().y());
}

QStringList MenuEntries(const QMenu& menu)
{
    QStringList entries;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator())
            entries.append(u"---"_s);
        else
            entries.append(action->text() + u" "_s + action->shortcut().toString(QKeySequence::PortableText));
    }
    return entries;
}

QList<bool> MenuEnabled(const QMenu& menu)
{
    QList<bool> enabled;
    for (const QAction* action : menu.actions()) {
        // Separators are skipped, so the list lines up with the six actions listed in
        // contextMenuEnabled_data.
        if (!action->isSeparator())
            enabled.append(action->isEnabled());
    }
    return enabled;
}

QAction* MenuAction(const QMenu& menu, const QString& caption)
{
    for (QAction* action : menu.actions()) {
        // Matches the exact caption and returns nullptr when there is none.
        if (action->text() == caption)
            return action;
    }
    return nullptr;
}

// A log of result and record lines, every quote closed on its line.
QString MixedLog(int lines)
{
    QStringList text;
    for (int i = 0; i < lines; ++i) {
        // Cycles four kinds of line, so MixedLog(3000) holds 750 of each.
        switch (i % 4) {
        case 0:
            text.append(u"[OK]     \"CN=user%1,OU=Staff,DC=example,DC=com\""_s.arg(i));
            break;
        case 1:
            text.append(u"Mr;John;Doe;%1;CN=user%1,OU=Staff,DC=example,DC=com"_s.arg(i));
            break;
        case 2:
            text.append(u"[MOVING] \"CN=a%1,DC=x\" -> \"CN=b %1,DC=x\""_s.arg(i));
            break;
        default:
            text.append(u"[ERROR]  \"CN=b %1,DC=x\" / Access is denied. (Code : 0x80070005)"_s.arg(i));
            break;
        }
    }
    // Joined with '\r' because append splits lines at a carriage return, as the "lone CR" row of
    // appendRuleAndCount shows.
    return text.join(u'\r');
}

// Every line's formats, as the styler colours the text from scratch.
QList<QList<QTextLayout::FormatRange>> ColouredFromScratch(const QString& text, const TAdvCustomMemoStyler& styler)
{
    // A separate document with its own highlighter, coloured in one rehighlight, gives the
    // reference. It does not depend on the view's step-by-step colouring.
    QTextDocument document;
    document.setPlainText(text);
    LogHighlighter highlighter(styler, DefaultUrlStyle(), &document);
    highlighter.rehighlight();
    QList<QList<QTextLayout::FormatRange>> lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        lines.append(block.layout()->formats());
    return lines;
}

// The first line, from 0, whose formats differ from those expected, among the lines
// given (all when empty); -1 when none does.
int FirstLineColouredWrongly(const LogViewWidget& view, const QList<QList<QTextLayout::FormatRange>>& expected,
                             const QList<int>& lines = {})
{
    if (view.document()->blockCount() != expected.size())
        return 0;
    QList<int> numbers = lines;
    if (numbers.isEmpty()) {
        // An empty list of lines means every line from 0 to expected.size() - 1.
        for (int i = 0; i < expected.size(); ++i)
            numbers.append(i);
    }
    for (const int number : std::as_const(numbers)) {
        // Lines are checked in the order given, and the first mismatch is returned.
        if (view.document()->findBlockByNumber(number).layout()->formats() != expected.at(number))
            return number;
    }
    return -1;
}

using Edit = std::function<void(LogViewWidget&)>;

void CaretToLine(LogViewWidget& view, int lineNumber, int index = 0)
{
    QTextCursor cursor(view.document()->findBlockByNumber(lineNumber));
    // index is added to the start of the block; it is not checked against the length of the line.
    cursor.setPosition(cursor.position() + index);
    view.setTextCursor(cursor);
}

// The pointer moved over the viewport as the window system reports a move. QTest::mouseMove
// on a widget moves the system's pointer instead (QCursor::setPos), and Wine 8.0 reports
// no move for a pointer its own SetCursorPos moved: the widget would never see it there.
void MovePointer(LogViewWidget& view, QPoint inViewport)
{
    QWidget* window = view.window();
    // The point is mapped from the viewport to the top-level window, because the move is sent to
    // the window handle, and the window passes it on to the child under the point.
    QTest::mouseMove(window->windowHandle(), view.viewport()->mapTo(window, inViewport));
}

} // namespace

// Setup and Edit values are held in QVariant test data, so the std::function type needs a
// metatype.
Q_DECLARE_METATYPE(Setup)


class TestLogView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void freshViewShowsOneNumberedLine();
    void linesAppendedBelowTheViewStayReachable();
    void scrollBarsDrawnOncePerFrame();
    void appendRuleAndCount_data();
    void appendRuleAndCount();
    void gutterNumbersEveryLine_data();
    void gutterNumbersEveryLine();
    void horizontalScrollFollowsTheLongestLine_data();
    void horizontalScrollFollowsTheLongestLine();
    void textLook();
    void contextMenuEntries();
    void contextMenuEnabled_data();
    void contextMenuEnabled();
    void contextMenuActions_data();
    void contextMenuActions();
    void rightClickMenuOnTheTextOnly_data();
    void rightClickMenuOnTheTextOnly();
    void tabKeys_data();
    void tabKeys();
    void lineBreaksTypedOrPasted_data();
    void lineBreaksTypedOrPasted();
    void indentIsOneUndoStep();
    void undoLimit_data();
    void undoLimit();
    void undoAndRedoKeys();
    void commandLinesAreNotUndone();
    void copyAndCutGivePlainTextOnly_data();
    void copyAndCutGivePlainTextOnly();
    void pasteTakesPlainTextOnly_data();
    void pasteTakesPlainTextOnly();
    void dropsFromOtherProgramsAreRefused();
    void urlClick_data();
    void urlClick();
    void linkOpensWebAndMailOnly_data();
    void linkOpensWebAndMailOnly();
    void pointerShape_data();
    void pointerShape();
    void stylerColoursTheLines();
    void drawnColours();
    void editsColourLikeColouringFromScratch_data();
    void editsColourLikeColouringFromScratch();
    void selectAllThenCopyGivesPlainText();

private:
    std::unique_ptr<LogViewWidget> shownView();
    // Views keep a pointer to this styler through setStyler. As a member of the test object it
    // outlives every view made in a test.
    const TAdvTovrinLogMemoStyler styler_;
};

void TestLogView::init()
{
    // init runs before each test function and each data row. Clearing the clipboard keeps one
    // row's clipboard from leaking into the next.
    QGuiApplication::clipboard()->clear();
}

std::unique_ptr<LogViewWidget> TestLogView::shownView()
{
    auto view = std::make_unique<LogViewWidget>();
    // Tests that read painting, gutter numbers or pixels need the window shown. A failed wait only
    // warns, and the checks that follow then fail on their own.
    view->resize(600, 300);
    view->show();
    if (!QTest::qWaitForWindowExposed(view.get()))
        qWarning("the log view was not exposed");
    return view;
}

void TestLogView::appendRuleAndCount_data()
{
    QTest::addColumn<bool>("clearFirst");
    QTest::addColumn<QStringList>("appends");
    QTest::addColumn<QStringList>("lines");
    // A fresh view already holds one empty line, so one append gives two lines with the first
    // empty. After clear() there are none, and an empty append makes one.
    QTest::newRow("fresh view") << false << QStringList{} << QStringList{QString()};
    QTest::newRow("fresh view, one append") << false << QStringList{u"x"_s} << QStringList{QString(), u"x"_s};
    QTest::newRow("cleared") << true << QStringList{} << QStringList{};
    QTest::newRow("cleared, empty append") << true << QStringList{QString()} << QStringList{QString()};
    // Append turns a tab into four spaces ("a\tb" becomes "a    b"); a tab typed with the Tab key
    // stays a tab (see tabKeys).
    QTest::newRow("tab") << true << QStringList{u"a\tb"_s} << QStringList{u"a    b"_s};
    // CR LF ends one line. A lone LF is dropped (next row). A lone CR ends a line, so "\r" alone
    // gives two empty lines.
    QTest::newRow("CR LF") << true << QStringList{u"x\r\ny"_s} << QStringList{u"x"_s, u"y"_s};
    QTest::newRow("LF alone removed") << true << QStringList{u"x\n"_s} << QStringList{u"x"_s};
    QTest::newRow("lone CR") << true << QStringList{u"\r"_s} << QStringList{QString(), QString()};
    QTest::newRow("two appends") << true << QStringList{u"a"_s, u"b"_s} << QStringList{u"a"_s, u"b"_s};
    // Characters the document itself would break a line at stay on their line.
    QTest::newRow("paragraph separator") << true << QStringList{u"a\u2029b"_s} << QStringList{u"a b"_s};
    // The two frame marks turn into spaces, like the paragraph separator above.
    QTest::newRow("frame marks") << true << QStringList{u"a\uFDD0b\uFDD1c"_s} << QStringList{u"a b c"_s};
    QTest::newRow("line separator") << true << QStringList{u"a\u2028b"_s} << QStringList{u"a b"_s};
}

void TestLogView::appendRuleAndCount()
{
    QFETCH(bool, clearFirst);
    QFETCH(QStringList, appends);
    QFETCH(QStringList, lines);
    const auto view = shownView();
    view->setStyler(&styler_);
    if (clearFirst)
        view->clear();
    for (const QString& text : appends)
        view->append(text);
    QCOMPARE(view->count(), int(lines.size()));
    for (int i = 0; i < view->count(); ++i)
        QCOMPARE(view->line(i), lines.at(i));
}

// Appends below the visible lines skip the repaint; the scroll bar and the gutter must
// still reach every line.
void TestLogView::linesAppendedBelowTheViewStayReachable()
{
    const auto view = shownView();
    view->setStyler(&styler_);
    view->clear();
    for (int i = 1; i <= 500; ++i) {
        view->append(QStringLiteral("Mr;John;Doe;u%1;CN=u%1,DC=x").arg(i));
        // Events are handled after each append, as they are during a search, so any work the view
        // puts off runs in between.
        QCoreApplication::processEvents();
    }
    QCOMPARE(view->count(), 500);
    // The vertical range counts lines. With 500 lines and only about twenty visible in 300 pixels,
    // the maximum must be well above 400.
    QVERIFY(view->verticalScrollBar()->maximum() > 400);
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    const QList<LogViewWidget::GutterNumber> numbers = view->gutterNumbers();
    QVERIFY(!numbers.isEmpty());
    // Gutter numbers start at 1, so the last line of 500 shows 500.
    QCOMPARE(numbers.last().line, 500);
    // The last line is drawn, coloured: its first ";" is purple on yellow.
    const QTextBlock last = view->document()->lastBlock();
    // A non-empty list of formats shows that the highlighter ran on that block.
    QVERIFY(!last.layout()->formats().isEmpty());
}

// A search appends its lines far faster than the screen refreshes, pumping events
// before each: the scroll bar follows every line, yet is drawn about once a frame.
void TestLogView::scrollBarsDrawnOncePerFrame()
{
    const auto view = shownView();
    view->clear();
    QScrollBar* bar = view->verticalScrollBar();
    // Counts Paint events on the scroll bar and records the maximum at the time of each paint.
    // Returning false lets the paint go ahead.
    struct PaintCounter : QObject {
        QScrollBar* bar = nullptr;
        int paints = 0;
        int drawnMaximum = -1;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) {
                ++paints;
                drawnMaximum = bar->maximum();
            }
            return false;
        }
    } counter;
    counter.bar = bar;
    bar->installEventFilter(&counter);
    QElapsedTimer appending;
    appending.start();
    for (int i = 1; i <= 2000; ++i) {
        view->append(QStringLiteral("Mr;John;Doe;u%1;CN=u%1,DC=x").arg(i));
        QCoreApplication::processEvents();
    }
    // Frames are counted at 16 ms, with one more so a run under 16 ms still allows one frame. At
    // 800 ms that is 51 frames and up to 104 paints for 2000 appends.
    const qint64 frames = appending.elapsed() / 16 + 1;
    QCOMPARE(view->count(), 2000);
    QVERIFY2(counter.paints <= 2 * frames + 2, qPrintable(QString::number(counter.paints)));
    // Once the frame ends the bar is drawn as it stands after the last line.
    QTRY_COMPARE(counter.drawnMaximum, bar->maximum());
    // The range counts lines, so 2000 lines give a maximum above 1900.
    QVERIFY(bar->maximum() > 1900);
}

void TestLogView::freshViewShowsOneNumberedLine()
{
    const auto view = shownView();
    QCOMPARE(view->count(), 1);
    QCOMPARE(view->line(0), QString());
    QCOMPARE(view->toPlainText(), QString());
    const QList<LogViewWidget::GutterNumber> numbers = view->gutterNumbers();
    QCOMPARE(numbers.size(), 1);
    QCOMPARE(numbers.first().line, 1);
    // The single line has a drawn height: its bottom lies below its top.
    QVERIFY(numbers.first().bottom > numbers.first().top);
    QVERIFY(view->gutter()->isVisible());
    QVERIFY(view->gutter()->width() > 0);
    // The gutter stands left of the text, not over it.
    QVERIFY(view->gutter()->geometry().right() < view->viewport()->geometry().left());
}

void TestLogView::gutterNumbersEveryLine_data()
{
    QTest::addColumn<QStringList>("appended");
    QTest::addColumn<int>("lines");
    QTest::newRow("one append") << QStringList{u"a"_s} << 2;
    QTest::newRow("carriage returns") << QStringList{u"a\rb\rc"_s} << 4;
    QTest::newRow("ten lines") << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"9"_s}
                               << 10;
}

void TestLogView::gutterNumbersEveryLine()
{
    QFETCH(QStringList, appended);
    QFETCH(int, lines);
    const auto view = shownView();
    // The gutter width is taken while there is still one line, before any append.
    const int narrow = view->gutter()->width();
    for (const QString& text : appended)
        view->append(text);
    QList<int> expected;
    for (int i = 1; i <= lines; ++i)
        expected.append(i);
    QList<int> shown;
    int previousBottom = -1;
    for (const LogViewWidget::GutterNumber& number : view->gutterNumbers()) {
        shown.append(number.line);
        // Numbers must come from top to bottom without overlap: each top is at or below the bottom
        // of the one before.
        QVERIFY(number.top >= previousBottom);
        previousBottom = number.bottom;
    }
    QCOMPARE(shown, expected);

    // Three-digit numbers widen the gutter.
    for (int i = 0; i < 120; ++i)
        view->append(u"x"_s);
    QVERIFY(view->gutter()->width() > narrow);
    QVERIFY(view->gutter()->geometry().right() < view->viewport()->geometry().left());
}

void TestLogView::horizontalScrollFollowsTheLongestLine_data()
{
    QTest::addColumn<bool>("longLine");
    QTest::newRow("short lines") << false;
    QTest::newRow("a line wider than the view") << true;
}

// The gutter narrows when the line count loses a digit and widens when it gains one; the
// text area's width changes with it, and the horizontal scroll range stays what the
// longest line needs.
void TestLogView::horizontalScrollFollowsTheLongestLine()
{
    QFETCH(bool, longLine);
    const auto view = shownView();
    view->clear();
    // After clear(), 99 lines go in through one append. The count has two digits until the block
    // inserted below makes it 100.
    QStringList lines(99, u"x"_s);
    if (longLine)
        lines.front() = QString(200, u'w');
    view->append(lines.join(u'\r'));
    const auto expectedRange = [&] {
        // The range is the widest line plus both document margins, minus the viewport width, never
        // below 0. A needed width of 1410 in a 560-pixel viewport gives 850.
        view->viewport()->grab(); // the first line is laid out as it is drawn
        const QTextLayout* first = view->document()->firstBlock().layout();
        const qreal needed = first->maximumWidth() + 2 * view->document()->documentMargin();
        return std::max(0, int(needed) - view->viewport()->width());
    };
    const int narrow = view->gutter()->width();
    QTextCursor cursor(view->document()->lastBlock());
    cursor.insertBlock();
    // A wider gutter makes the viewport narrower, so the expected range is worked out again from
    // the new width.
    QVERIFY(view->gutter()->width() > narrow);
    const int range = expectedRange();
    QCOMPARE(range > 0, longLine);
    QCOMPARE(view->horizontalScrollBar()->maximum(), range);
    // Deleting back from the start of the new empty block removes the block, which brings the
    // count back to 99 and the gutter back to its narrower width.
    cursor.deletePreviousChar();
    QCOMPARE(view->gutter()->width(), narrow);
    QCOMPARE(view->horizontalScrollBar()->maximum(), expectedRange());
}

void TestLogView::textLook()
{
    const auto view = shownView();
    const QFont font = view->font();
    // An 11-pixel fixed-pitch font, no wrapping, editable, Tab typed rather than moving focus, and
    // a tab stop four spaces wide.
    QCOMPARE(font.pixelSize(), 11);
    QVERIFY(QFontInfo(font).fixedPitch());
    QVERIFY(font.families().startsWith(u"Courier New"_s));
    QCOMPARE(QFontInfo(font).weight(), int(QFont::Normal));
    QCOMPARE(view->lineWrapMode(), QPlainTextEdit::NoWrap);
    QVERIFY(!view->isReadOnly());
    QVERIFY(!view->tabChangesFocus());
    QCOMPARE(view->tabStopDistance(), QFontMetricsF(font).horizontalAdvance(u' ') * 4);

    const QPalette palette = view->palette();
    // The same colours in the Active and Inactive groups keep a selection navy on white when the
    // view loses focus, which drawnColours checks in pixels.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        QCOMPARE(palette.color(group, QPalette::Base), QColor(Qt::white));
        QCOMPARE(palette.color(group, QPalette::Text), QColor(Qt::black));
        QCOMPARE(palette.color(group, QPalette::Highlight), kNavy);
        QCOMPARE(palette.color(group, QPalette::HighlightedText), QColor(Qt::white));
    }
    // A one-pixel plain box, drawn in the grey WindowText colour checked below.
    QCOMPARE(view->frameShape(), QFrame::Box);
    QCOMPARE(view->frameShadow(), QFrame::Plain);
    QCOMPARE(view->lineWidth(), 1);
    QCOMPARE(palette.color(QPalette::WindowText), kGrey);
    QCOMPARE(view->viewport()->cursor().shape(), Qt::IBeamCursor);
    // PreventContextMenu also keeps the event from reaching the parent, so a right click on the
    // gutter shows no menu at all.
    QCOMPARE(view->gutter()->contextMenuPolicy(), Qt::PreventContextMenu);
}

void TestLogView::contextMenuEntries()
{
    LogViewWidget view;
    // createLogContextMenu hands back a menu the caller owns; the unique_ptr deletes it at the end
    // of the test.
    const std::unique_ptr<QMenu> menu = view.createLogContextMenu();
    const QStringList expected{u"Undo Ctrl+Z"_s, u"Redo Ctrl+Y"_s, u"---"_s,        u"Copy Ctrl+C"_s,
                               u"Cut Ctrl+X"_s,  u"Paste Ctrl+V"_s, u"---"_s, u"Select All Ctrl+A"_s};
    QCOMPARE(MenuEntries(*menu), expected);
}

void TestLogView::contextMenuEnabled_data()
{
    QTest::addColumn<Setup>("setup");
    // Undo, Redo, Copy, Cut, Paste, Select All.
    QTest::addColumn<QList<bool>>("enabled");
    QTest::newRow("fresh view, empty clipboard")
        << Setup([](LogViewWidget&) {}) << QList<bool>{false, false, false, false, false, true};
    // Paste is enabled only when the clipboard has plain text. Rich text alone, in the next row,
    // leaves it disabled.
    QTest::newRow("text on the clipboard")
        << Setup([](LogViewWidget&) { SetClipboard(TextData(u"x"_s)); })
        << QList<bool>{false, false, false, false, true, true};
    QTest::newRow("only rich text on the clipboard")
        << Setup([](LogViewWidget&) { SetClipboard(HtmlOnlyData(u"<b>x</b>"_s)); })
        << QList<bool>{false, false, false, false, false, true};
    // Typed keys are the user's own edit, so Undo is enabled.
    QTest::newRow("after typing")
        << Setup([](LogViewWidget& view) { QTest::keyClicks(&view, u"abc"_s); })
        << QList<bool>{true, false, false, false, false, true};
    QTest::newRow("after typing and undoing")
        << Setup([](LogViewWidget& view) {
               QTest::keyClicks(&view, u"abc"_s);
               // undoStep moves the typing from Undo over to Redo.
               view.undoStep();
           })
        << QList<bool>{false, true, false, false, false, true};
    QTest::newRow("with a selection")
        << Setup([](LogViewWidget& view) {
               view.append(u"abc"_s);
               Select(view, 1, 3);
           })
        << QList<bool>{false, false, true, true, false, true}; // appended lines are no step to undo
}

void TestLogView::contextMenuEnabled()
{
    QFETCH(Setup, setup);
    QFETCH(QList<bool>, enabled);
    LogViewWidget view;
    setup(view);
    // The menu is built after setup, so its enabled states reflect what setup did.
    const std::unique_ptr<QMenu> menu = view.createLogContextMenu();
    QCOMPARE(MenuEnabled(*menu), enabled);
}

void TestLogView::contextMenuActions_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<QString>("selectedAfter");
    QTest::addColumn<QString>("clipboardAfter");
    // Each starts from the lines "ab" and "cd" with "b\nc" selected and "zz" on the clipboard.
    QTest::newRow("Copy") << u"Copy"_s << u"ab\ncd"_s << u"b\nc"_s << u"b\nc"_s;
    // Cutting "b\nc" joins "a" and "d" into one line.
    QTest::newRow("Cut") << u"Cut"_s << u"ad"_s << QString() << u"b\nc"_s;
    // The pasted "zz" replaces the selection.
    QTest::newRow("Paste") << u"Paste"_s << u"azzd"_s << QString() << u"zz"_s;
    QTest::newRow("Select All") << u"Select All"_s << u"ab\ncd"_s << u"ab\ncd"_s << u"zz"_s;
    // The lines were appended, as a command appends them: not the user's to undo.
    QTest::newRow("Undo") << u"Undo"_s << u"ab\ncd"_s << u"b\nc"_s << u"zz"_s;
}

void TestLogView::contextMenuActions()
{
    QFETCH(QString, caption);
    QFETCH(QString, textAfter);
    QFETCH(QString, selectedAfter);
    QFETCH(QString, clipboardAfter);
    LogViewWidget view;
    view.clear();
    // After clear(), "ab\rcd" gives the lines "ab" and "cd". Positions 1 to 4 cover "b", the line
    // break and "c".
    view.append(u"ab\rcd"_s);
    Select(view, 1, 4);
    SetClipboard(TextData(u"zz"_s));
    const std::unique_ptr<QMenu> menu = view.createLogContextMenu();
    QAction* action = MenuAction(*menu, caption);
    QVERIFY(action);
    action->trigger();
    QCOMPARE(view.toPlainText(), textAfter);
    QCOMPARE(SelectedText(view), selectedAfter);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboardAfter);
}

void TestLogView::rightClickMenuOnTheTextOnly_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QStringList>("menu"); // the captions of the menu shown, empty for none
    // Separators show as empty strings here, not "---" as in MenuEntries, because the poll below
    // builds this list.
    const QStringList own{u"Undo"_s, u"Redo"_s, QString(), u"Copy"_s, u"Cut"_s, u"Paste"_s, QString(), u"Select All"_s};
    QTest::newRow("text area") << u"text"_s << own;
    QTest::newRow("vertical scroll bar") << u"vertical"_s << QStringList();
    QTest::newRow("horizontal scroll bar") << u"horizontal"_s << QStringList();
    QTest::newRow("gutter") << u"gutter"_s << QStringList();
}

// A right click as the user makes it, through the window: the view's own menu over the
// text, no menu (Qt's scroll-bar menu included) anywhere else.
void TestLogView::rightClickMenuOnTheTextOnly()
{
    QFETCH(QString, where);
    QFETCH(QStringList, menu);
    LogViewWidget view;
    view.resize(300, 200);
    // Fifty lines of 80 characters in a 300 by 200 window bring up both scroll bars, which the
    // isVisible check below confirms.
    for (int i = 0; i < 50; ++i)
        view.append(QString(80, u'x'));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QWidget* target = where == u"text"_s       ? view.viewport()
                      : where == u"vertical"_s ? static_cast<QWidget*>(view.verticalScrollBar())
                      : where == u"horizontal"_s ? static_cast<QWidget*>(view.horizontalScrollBar())
                                                 : view.gutter();
    QVERIFY(target->isVisible());

    QStringList shown;
    QTimer poll;
    // A menu opened with exec() blocks in its own event loop. This 10 ms timer runs inside that
    // loop, records the captions of the active popup and closes it so the test can go on.
    connect(&poll, &QTimer::timeout, &poll, [&] {
        if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (const QAction* action : popup->actions())
                shown.append(action->isSeparator() ? QString() : action->text());
            popup->close();
        }
    });
    poll.start(10);
    const QPoint centre = target->mapTo(&view, target->rect().center());
    // Press and release go to the window handle at the target's centre in view coordinates. Qt
    // routes them as it would a real click, including the scroll bar's own menu handling.
    QTest::mousePress(view.windowHandle(), Qt::RightButton, {}, centre);
    QTest::mouseRelease(view.windowHandle(), Qt::RightButton, {}, centre);
    // Gives a menu 100 ms to open and the poll time to catch it; if no menu opens, shown stays
    // empty.
    QTest::qWait(100);
    QCOMPARE(shown, menu);
}

void TestLogView::tabKeys_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("selectedAfter");
    const int tab = Qt::Key_Tab;
    const int backtab = Qt::Key_Backtab;
    QTest::newRow("caret: Tab types a tab") << u"ab"_s << 1 << 1 << tab << u"a\tb"_s << QString();
    QTest::newRow("selection in one line: replaced by a tab") << u"abcd"_s << 1 << 3 << tab << u"a\td"_s << QString();
    // A selection across lines indents each line by four spaces, not a tab, and leaves the whole
    // lines selected.
    QTest::newRow("two lines indented") << u"ab\ncd"_s << 0 << 5 << tab << u"    ab\n    cd"_s << u"    ab\n    cd"_s;
    QTest::newRow("partly selected lines indented whole")
        << u"ab\ncd\nef"_s << 1 << 7 << tab << u"    ab\n    cd\n    ef"_s << u"    ab\n    cd\n    ef"_s;
    // In "ab\ncd\nef" position 6 is the start of "ef", so a selection ending there leaves that
    // line alone.
    QTest::newRow("line where the selection ends at its start stays")
        << u"ab\ncd\nef"_s << 0 << 6 << tab << u"    ab\n    cd\nef"_s << u"    ab\n    cd"_s;
    QTest::newRow("selected upwards") << u"ab\ncd"_s << 4 << 1 << tab << u"    ab\n    cd"_s << u"    ab\n    cd"_s;
    QTest::newRow("two lines unindented")
        << u"    ab\n    cd\nef"_s << 0 << 13 << backtab << u"ab\ncd\nef"_s << u"ab\ncd"_s;
    // Six spaces lose four, "\tcd" loses its tab, and "  ef" loses its two spaces.
    QTest::newRow("unindent removes four columns at most")
        << u"      ab\n\tcd\n  ef"_s << 0 << 17 << backtab << u"  ab\ncd\nef"_s << u"  ab\ncd\nef"_s;
    // Two spaces and the tab that follows them are removed together, since they reach only column
    // 4.
    QTest::newRow("unindent: spaces then a tab") << u"  \tab\nx"_s << 0 << 7 << backtab << u"ab\nx"_s << u"ab\nx"_s;
    // A line with no indent is left as it is, while " x" loses its one space.
    QTest::newRow("unindent leaves other text alone") << u"ab\n x"_s << 0 << 5 << backtab << u"ab\nx"_s << u"ab\nx"_s;
    // With no selection, Backtab unindents the line the caret is on, and nothing is selected
    // afterwards.
    QTest::newRow("unindent the caret's line") << u"    ab\ncd"_s << 5 << 5 << backtab << u"ab\ncd"_s << QString();
}

void TestLogView::tabKeys()
{
    QFETCH(QString, text);
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(int, key);
    QFETCH(QString, expected);
    QFETCH(QString, selectedAfter);
    LogViewWidget view;
    view.setPlainText(text);
    Select(view, anchor, position);
    // Backtab is sent with Shift, as a keyboard sends Shift+Tab.
    const Qt::KeyboardModifiers modifiers = key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
    QTest::keyClick(&view, Qt::Key(key), modifiers);
    QCOMPARE(view.toPlainText(), expected);
    QCOMPARE(SelectedText(view), selectedAfter);
}

void TestLogView::lineBreaksTypedOrPasted_data()
{
    QTest::addColumn<int>("key"); // 0: paste "b\u2028c" instead of typing
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
    // In a plain QPlainTextEdit, Shift+Enter inserts a U+2028 line separator inside the line. Here
    // it must still start a new line.
    QTest::newRow("Shift+Enter") << int(Qt::Key_Return) << int(Qt::ShiftModifier);
    QTest::newRow("Shift+keypad Enter") << int(Qt::Key_Enter) << int(Qt::ShiftModifier | Qt::KeypadModifier);
    QTest::newRow("pasted line separator") << 0 << int(Qt::NoModifier);
}

// Whatever way a line is broken, the commands read as many lines as the view shows.
void TestLogView::lineBreaksTypedOrPasted()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    LogViewWidget view;
    view.setPlainText(u"a"_s);
    view.moveCursor(QTextCursor::End);
    if (key == 0) {
        // The pasted text breaks lines with U+2028. Append turns this character into a space, but
        // a paste must turn it into a real line break.
        SetClipboard(TextData(u"\u2028b;CN=b,DC=x\u2028c;CN=c,DC=x"_s));
        view.paste();
    } else {
        QTest::keyClick(&view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTest::keyClicks(&view, u"b;CN=b,DC=x"_s);
        QTest::keyClick(&view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTest::keyClicks(&view, u"c;CN=c,DC=x"_s);
    }
    QCOMPARE(view.count(), 3);
    QCOMPARE(view.line(0), u"a"_s);
    QCOMPARE(view.line(1), u"b;CN=b,DC=x"_s);
    QCOMPARE(view.line(2), u"c;CN=c,DC=x"_s);
    // No U+2028 may stay in the text. One left behind would show as a break on screen while
    // count() saw a single line.
    QVERIFY(!view.toPlainText().contains(QChar::LineSeparator));
}

void TestLogView::indentIsOneUndoStep()
{
    LogViewWidget view;
    view.setPlainText(u"ab\ncd\nef"_s);
    // Positions 0 to 8 cover all of "ab\ncd\nef", so all three lines are indented.
    Select(view, 0, 8);
    QTest::keyClick(&view, Qt::Key_Tab);
    QCOMPARE(view.toPlainText(), u"    ab\n    cd\n    ef"_s);
    // One Ctrl+Z takes back all three indents together.
    QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(view.toPlainText(), u"ab\ncd\nef"_s);
}

void TestLogView::undoLimit_data()
{
    QTest::addColumn<int>("appends");
    QTest::addColumn<int>("undoneFirst");
    QTest::addColumn<int>("appendsAfter");
    QTest::addColumn<int>("undoable");
    // The limit is 100 steps: 105 steps lose the oldest 5, and 250 steps still leave 100.
    QTest::newRow("fewer steps than the limit") << 50 << 0 << 0 << 50;
    QTest::newRow("exactly the limit") << 100 << 0 << 0 << 100;
    QTest::newRow("beyond the limit") << 105 << 0 << 0 << 100;
    QTest::newRow("far beyond the limit") << 250 << 0 << 0 << 100;
    // Of 105 steps, 100 are kept. Undoing 10 leaves 90, and the new step drops the ten that could
    // be redone, so 91 can be undone.
    QTest::newRow("undone steps replaced by a new one") << 105 << 10 << 1 << 91;
    QTest::newRow("all undone, then three new steps") << 100 << 100 << 3 << 3;
}

namespace {

// One step of the user's own, as a paste makes it: a new line at the end.
void EditAsUser(LogViewWidget& view, const QString& line)
{
    QTextCursor cursor(view.document());
    cursor.movePosition(QTextCursor::End);
    // The edit block makes inserting the line and its text one undo step, as a paste does.
    cursor.beginEditBlock();
    cursor.insertBlock();
    cursor.insertText(line);
    cursor.endEditBlock();
}

} // namespace

void TestLogView::undoLimit()
{
    QFETCH(int, appends);
    QFETCH(int, undoneFirst);
    QFETCH(int, appendsAfter);
    QFETCH(int, undoable);
    LogViewWidget view;
    // states[k] is the text after k steps; states[0] is the text before any step.
    QStringList states{view.toPlainText()};
    for (int i = 0; i < appends; ++i) {
        EditAsUser(view, u"line %1"_s.arg(i));
        states.append(view.toPlainText());
    }
    for (int i = 0; i < undoneFirst; ++i)
        view.undoStep();
    // The undone states are dropped, so states.last() is always the current text.
    states.resize(states.size() - undoneFirst);
    for (int i = 0; i < appendsAfter; ++i) {
        EditAsUser(view, u"new %1"_s.arg(i));
        states.append(view.toPlainText());
    }

    int undone = 0;
    // The loop stops after as many undos as steps made, so a view that keeps reporting canUndoStep
    // cannot loop forever.
    while (view.canUndoStep() && undone <= appends + appendsAfter) {
        view.undoStep();
        ++undone;
        // Each undo must land exactly on the text of one step earlier.
        QCOMPARE(view.toPlainText(), states.at(states.size() - 1 - undone));
    }
    QCOMPARE(undone, undoable);
    // Neither the key nor the menu goes further back.
    const QString oldest = view.toPlainText();
    QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(view.toPlainText(), oldest);
    // contextMenuEntries shows that an "Undo" entry exists, so MenuAction finds it here.
    QVERIFY(!MenuAction(*view.createLogContextMenu(), u"Undo"_s)->isEnabled());

    int redone = 0;
    while (view.canRedoStep() && redone <= undone) {
        view.redoStep();
        ++redone;
    }
    // Redoing restores every step undone above and ends on the newest text.
    QCOMPARE(redone, undone);
    QCOMPARE(view.toPlainText(), states.last());
}

void TestLogView::undoAndRedoKeys()
{
    LogViewWidget view;
    QTest::keyClicks(&view, u"abc"_s);
    QCOMPARE(view.toPlainText(), u"abc"_s);
    // The three typed characters are undone as one step.
    QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(view.toPlainText(), QString());
    QTest::keyClick(&view, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(view.toPlainText(), u"abc"_s);
}

// What a command appends (search lines, result lines, summaries) is not the user's to
// undo: Ctrl+Z takes back the user's own edits made after it, and never the command's.
void TestLogView::commandLinesAreNotUndone()
{
    LogViewWidget view;
    QTest::keyClicks(&view, u"abc"_s);
    view.append(u"[OK]     \"CN=x\""_s);
    // The appended line leaves nothing to undo: even the "abc" typed before it can no longer be
    // undone.
    QVERIFY(!view.canUndoStep());
    QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(view.toPlainText(), u"abc\n[OK]     \"CN=x\""_s);
    view.moveCursor(QTextCursor::End);
    QTest::keyClicks(&view, u" typed"_s);
    // Ctrl+Z removes " typed" but goes no further, so the appended line and "abc" stay.
    QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(view.toPlainText(), u"abc\n[OK]     \"CN=x\""_s);
    QVERIFY(!view.canUndoStep());
    QTest::keyClick(&view, Qt::Key_Y, Qt::ControlModifier);
    // Ctrl+Y puts back the typing just undone.
    QCOMPARE(view.toPlainText(), u"abc\n[OK]     \"CN=x\" typed"_s);
}

void TestLogView::copyAndCutGivePlainTextOnly_data()
{
    QTest::addColumn<bool>("cut");
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("copied");
    QTest::addColumn<QString>("textAfter");
    // In "[OK]     \"CN=x\"", the "x" is at 13, the closing quote at 14, the line break at 15 and
    // "ab" at 16 and 17, so 13 to 17 is "x\"\na".
    QTest::newRow("copy") << false << 13 << u"x\"\na"_s << u"[OK]     \"CN=x\"\nab"_s;
    QTest::newRow("cut") << true << 13 << u"x\"\na"_s << u"[OK]     \"CN=b"_s;
    // Most of the text is taken from a copy of the whole, cut to the selection.
    QTest::newRow("copy of most of the text") << false << 3 << u"]     \"CN=x\"\na"_s << u"[OK]     \"CN=x\"\nab"_s;
}

void TestLogView::copyAndCutGivePlainTextOnly()
{
    QFETCH(bool, cut);
    QFETCH(int, from);
    QFETCH(QString, copied);
    QFETCH(QString, textAfter);
    LogViewWidget view;
    view.setStyler(&styler_);
    view.clear();
    view.append(u"[OK]     \"CN=x\"\rab"_s);
    Select(view, from, 17);
    if (cut)
        view.cut();
    else
        view.copy();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    // The clipboard gets only text/plain, without the coloured HTML form a plain text edit would
    // also offer.
    QCOMPARE(data->formats(), QStringList{u"text/plain"_s});
    QCOMPARE(data->text(), copied);
    QCOMPARE(view.toPlainText(), textAfter);
}

void TestLogView::pasteTakesPlainTextOnly_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The caret sits between "<" and ">", so the pasted text appears inside them.
    QTest::newRow("rich text with a plain form") << u"<b>bold</b> <i>x</i>"_s << u"bold x"_s << u"<bold x>"_s;
    QTest::newRow("plain text") << QString() << u"a\nb"_s << u"<a\nb>"_s;
    // Rich text with no plain form pastes nothing, leaving "<>".
    QTest::newRow("rich text alone") << u"<b>bold</b>"_s << QString() << u"<>"_s;
}

void TestLogView::pasteTakesPlainTextOnly()
{
    QFETCH(QString, html);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    LogViewWidget view;
    view.setPlainText(u"<>"_s);
    Select(view, 1, 1);
    auto data = std::make_unique<QMimeData>();
    if (!html.isEmpty())
        data->setHtml(html);
    if (!text.isEmpty())
        data->setText(text);
    SetClipboard(std::move(data));
    view.paste();
    QCOMPARE(view.toPlainText(), expected);
    // Nothing but plain text went in: no character carries a format of its own.
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            QCOMPARE(it.fragment().charFormat(), view.document()->begin().charFormat());
    }
}

void TestLogView::dropsFromOtherProgramsAreRefused()
{
    const auto view = shownView();
    view->clear();
    view->append(u"abc"_s);
    QMimeData data;
    data.setText(u"dropped"_s);
    // The drop point lies over "b", the second character of the only line.
    const QPoint point = CharacterCentre(*view, 0, 1);

    // An ordinary editor takes the same drag: the view refuses it on purpose.
    QPlainTextEdit ordinary;
    ordinary.resize(300, 100);
    ordinary.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ordinary));
    // A plain QPlainTextEdit accepts the same drag enter, so the refusal below comes from the
    // view's own handling, not from the data.
    QDragEnterEvent ordinaryEnter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ordinary.viewport(), &ordinaryEnter);
    QVERIFY(ordinaryEnter.isAccepted());

    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers the event at once, so isAccepted afterwards reads the view's answer.
    QApplication::sendEvent(view->viewport(), &enter);
    // Refused on entering, the drag never becomes a drop on the view.
    QVERIFY(!enter.isAccepted());
    QCOMPARE(view->toPlainText(), u"abc"_s);
}

void TestLogView::urlClick_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("selectFrom");
    QTest::addColumn<int>("selectTo");
    QTest::addColumn<QStringList>("opened");
    const QString line = u"see www.example.com/a now http://x.org"_s;
    const int left = Qt::LeftButton;
    QTest::newRow("on a url piece") << line << 8 << left << 0 << 0 << QStringList{u"www.example.com/a"_s};
    QTest::newRow("on its first character") << line << 4 << left << 0 << 0 << QStringList{u"www.example.com/a"_s};
    QTest::newRow("on its last character") << line << 20 << left << 0 << 0 << QStringList{u"www.example.com/a"_s};
    QTest::newRow("at the end of the line") << line << 37 << left << 0 << 0 << QStringList{u"http://x.org"_s};
    QTest::newRow("on the space after it") << line << 21 << left << 0 << 0 << QStringList{};
    QTest::newRow("on a word") << line << 1 << left << 0 << 0 << QStringList{};
    // A right click opens nothing, even on a link.
    QTest::newRow("right button") << line << 8 << int(Qt::RightButton) << 0 << 0 << QStringList{};
    // A click inside the selection does not open the link under it, while a click outside the
    // selection does (next row).
    QTest::newRow("inside the selection") << line << 8 << left << 4 << 12 << QStringList{};
    QTest::newRow("outside the selection") << line << 8 << left << 0 << 2 << QStringList{u"www.example.com/a"_s};
    // A "www" joined to the letter before it does not start a link.
    QTest::newRow("glued to a character") << u"xwww.example.com"_s << 5 << left << 0 << 0 << QStringList{};
    // An unclosed quote does not stop a link inside it from opening.
    QTest::newRow("inside an open string") << u"\"a www.b.c d"_s << 5 << left << 0 << 0 << QStringList{u"www.b.c"_s};
}

void TestLogView::urlClick()
{
    QFETCH(QString, line);
    QFETCH(int, index);
    QFETCH(int, button);
    QFETCH(int, selectFrom);
    QFETCH(int, selectTo);
    QFETCH(QStringList, opened);
    const auto view = shownView();
    view->setStyler(&styler_);
    QStringList calls;
    // The opener is replaced by a recorder, so no browser starts and calls collects each URL
    // passed.
    view->setUrlOpener([&calls](const QString& url) { calls.append(url); });
    view->clear();
    view->append(u"first line"_s);
    view->append(line);
    const int lineStart = view->document()->findBlockByNumber(1).position();
    if (selectFrom != selectTo)
        Select(*view, lineStart + selectFrom, lineStart + selectTo);

    QTest::mouseClick(view->viewport(), Qt::MouseButton(button), Qt::NoModifier, CharacterCentre(*view, 1, index));
    QCOMPARE(calls, opened);
    if (button == Qt::LeftButton && selectFrom == selectTo) {
        // The caret moves as with any click.
        const int caret = view->textCursor().position() - lineStart;
        // Depending on which half of the character the point lands in, the caret goes before or
        // after it. The point is just past the middle, so both places are allowed.
        QVERIFY2(caret == index || caret == index + 1, qPrintable(QString::number(caret)));
    }
}

// What reaches the desktop's URL handlers (a recording fake for each scheme) when a link
// is clicked with the view's own opener: directory values put these pieces in the log.
class RecordingUrlHandler : public QObject {
    Q_OBJECT
public:
    QStringList opened;
public Q_SLOTS:
    // The slot is named "open" to match the method name given to setUrlHandler; QDesktopServices
    // calls it with the URL.
    void open(const QUrl& url) { opened << url.toString(); }
};

void TestLogView::linkOpensWebAndMailOnly_data()
{
    QTest::addColumn<QString>("piece");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<int>("shape");
    const int hand = Qt::PointingHandCursor;
    const int beam = Qt::IBeamCursor;
    QTest::newRow("http") << u"http://example.com/a"_s << u"http://example.com/a"_s << hand;
    // QUrl writes the scheme in lower case, so "HTTPS" is recorded as "https".
    QTest::newRow("https, upper case") << u"HTTPS://example.com"_s << u"https://example.com"_s << hand;
    QTest::newRow("www") << u"www.example.com"_s << u"http://www.example.com"_s << hand;
    QTest::newRow("mailto") << u"mailto:jdoe@example.com"_s << u"mailto:jdoe@example.com"_s << hand;
    // file, ftp and nntp pieces are still drawn as links, but they neither open nor show the hand
    // pointer.
    QTest::newRow("local file") << u"file:///etc/passwd"_s << QString() << beam;
    QTest::newRow("file on a share") << u"file://\\\\host\\share\\tool.exe"_s << QString() << beam;
    QTest::newRow("file on a host") << u"FILE://host/share/tool.exe"_s << QString() << beam;
    QTest::newRow("ftp") << u"ftp://example.com/x"_s << QString() << beam;
    QTest::newRow("nntp") << u"nntp://example.com/x"_s << QString() << beam;
}

void TestLogView::linkOpensWebAndMailOnly()
{
    QFETCH(QString, piece);
    QFETCH(QString, opened);
    QFETCH(int, shape);
    RecordingUrlHandler handler;
    // Handlers for all six schemes mean a scheme the view wrongly opened would be recorded, not
    // launched.
    const QStringList schemes{u"http"_s, u"https"_s, u"mailto"_s, u"file"_s, u"ftp"_s, u"nntp"_s};
    for (const QString& scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, &handler, "open");
    // The guard removes the handlers even when a failing QCOMPARE returns early.
    const auto unset = qScopeGuard([&] {
        for (const QString& scheme : schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    });
    const auto view = shownView();
    view->setUrlOpener(OpenUrlWithDesktop);
    view->clear();
    view->append(u"title "_s + piece + u" end"_s);
    // The piece is drawn as a link either way.
    QVERIFY(IsUrlPiece(piece));
    // Moving first to index 1 and then to 8 makes a real move into the piece, which starts at 6
    // after "title ".
    MovePointer(*view, CharacterCentre(*view, 0, 1));
    MovePointer(*view, CharacterCentre(*view, 0, 8));
    QCOMPARE(int(view->viewport()->cursor().shape()), shape);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, CharacterCentre(*view, 0, 8));
    // An empty opened column means no handler may receive anything.
    QCOMPARE(handler.opened, opened.isEmpty() ? QStringList{} : QStringList{opened});
}

void TestLogView::pointerShape_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("shape");
    const QString line = u"see https://example.com/a now"_s;
    // The URL covers indexes 4 to 24, so 10 is inside it and the space at 25 is past its end.
    QTest::newRow("over a url piece") << line << 10 << int(Qt::PointingHandCursor);
    QTest::newRow("over a word") << line << 1 << int(Qt::IBeamCursor);
    QTest::newRow("over the space after the url") << line << 25 << int(Qt::IBeamCursor);
}

void TestLogView::pointerShape()
{
    QFETCH(QString, line);
    QFETCH(int, index);
    QFETCH(int, shape);
    const auto view = shownView();
    view->clear();
    view->append(line);
    MovePointer(*view, CharacterCentre(*view, 0, index));
    QCOMPARE(int(view->viewport()->cursor().shape()), shape);
}

void TestLogView::stylerColoursTheLines()
{
    LogViewWidget view;
    view.append(u"[OK]     \"CN=x\""_s);
    QVERIFY(view.document()->findBlockByNumber(1).layout()->formats().isEmpty());

    view.setStyler(&styler_);
    // Reads the background of a format that starts at column 0, the label. It gives an invalid
    // colour when no format starts there.
    const auto labelBackground = [&view](int lineNumber) {
        const QList<QTextLayout::FormatRange> formats = view.document()->findBlockByNumber(lineNumber).layout()->formats();
        return formats.isEmpty() || formats.first().start != 0 ? QColor() : formats.first().format.background().color();
    };
    // A hidden view colours its lines from the event loop.
    QTRY_COMPARE(labelBackground(1), QColor(0, 128, 0));
    view.append(u"[ERROR]  \"CN=x\" / denied (Code : 0x80070005)"_s);
    QTRY_COMPARE(labelBackground(2), QColor(255, 0, 0));

    // Removing the styler clears the formats already made, and lines appended afterwards stay
    // uncoloured.
    view.setStyler(nullptr);
    QVERIFY(view.document()->findBlockByNumber(1).layout()->formats().isEmpty());
    view.append(u"[OK]"_s);
    QVERIFY(view.document()->findBlockByNumber(3).layout()->formats().isEmpty());
}

void TestLogView::drawnColours()
{
    const auto view = shownView();
    view->setStyler(&styler_);
    view->clear();
    view->append(u"[OK]     \"CN=x\""_s);
    view->append(u"plain text here"_s);
    Select(*view, view->document()->findBlockByNumber(1).position(), view->document()->findBlockByNumber(1).position() + 5);
    // The view does not have the focus: the selection must still show.
    view->clearFocus();
    const QImage image = view->viewport()->grab().toImage();
    // The image's device pixel ratio scales view coordinates to image pixels on high-DPI screens.
    const qreal ratio = image.devicePixelRatio();
    const auto backgroundAt = [&](int lineNumber, int index) {
        const QTextBlock block = view->document()->findBlockByNumber(lineNumber);
        QTextCursor cursor(block);
        cursor.setPosition(block.position() + index);
        const QRect caret = view->cursorRect(cursor);
        // The top row of a character cell is above the glyphs: only the background shows.
        return image.pixelColor(QPoint(caret.left() + 2, caret.top()) * ratio);
    };
    QCOMPARE(backgroundAt(0, 1), QColor(0, 128, 0));
    QCOMPARE(backgroundAt(0, 6), QColor(255, 255, 255));
    QCOMPARE(backgroundAt(1, 2), kNavy);
    QCOMPARE(backgroundAt(1, 8), QColor(255, 255, 255));
}

void TestLogView::editsColourLikeColouringFromScratch_data()
{
    QTest::addColumn<Setup>("prepare");
    QTest::addColumn<Setup>("edit");
    const auto type = [](int lineNumber, int index, const QString& text) {
        return [=](LogViewWidget& view) {
            CaretToLine(view, lineNumber, index);
            QTest::keyClicks(&view, text);
        };
    };
    const auto key = [](int lineNumber, int index, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        return [=](LogViewWidget& view) {
            // A lineNumber of -1 leaves the caret where the prepare step put it.
            if (lineNumber >= 0)
                CaretToLine(view, lineNumber, index);
            QTest::keyClick(&view, key, modifiers);
        };
    };
    const Edit nothing = [](LogViewWidget&) {};
    QTest::newRow("a quote at line 1") << nothing << Edit(type(0, 0, u"\""_s));
    QTest::newRow("a brace at line 1") << nothing << Edit(type(0, 0, u"{"_s));
    QTest::newRow("a closing brace below an open one") << Edit(type(0, 0, u"{"_s)) << Edit(type(30, 0, u"}"_s));
    // Typing "//" before an open quote changes how the rest of the line, and the lines that
    // follow, are read.
    QTest::newRow("a line comment before an open quote")
        << Edit(type(0, 0, u"x \""_s)) << Edit(type(0, 0, u"//"_s));
    QTest::newRow("a quote in the middle of the view") << nothing << Edit(type(10, 3, u"\""_s));
    QTest::newRow("undo of a quote") << Edit(type(0, 0, u"\""_s)) << Edit(key(-1, 0, Qt::Key_Z, Qt::ControlModifier));
    QTest::newRow("undo of deleting everything")
        << Edit([](LogViewWidget& view) {
               QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
               QTest::keyClick(&view, Qt::Key_Delete);
           })
        << Edit(key(-1, 0, Qt::Key_Z, Qt::ControlModifier));
    QTest::newRow("paste of lines with an open quote")
        << Edit([](LogViewWidget& view) {
               QGuiApplication::clipboard()->setText(u"[OK] \"a\nb;c\n{d"_s);
               CaretToLine(view, 5);
           })
        << Edit(key(-1, 0, Qt::Key_V, Qt::ControlModifier));
    QTest::newRow("Enter inside a quoted name") << nothing << Edit(key(0, 14, Qt::Key_Return));
    QTest::newRow("Backspace joining a line to an open quote")
        << Edit(type(0, 0, u"\""_s)) << Edit(key(2, 0, Qt::Key_Backspace));
    QTest::newRow("a quote at line 1 while the view shows the end")
        << Edit([](LogViewWidget& view) { view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum()); })
        << Edit([](LogViewWidget& view) { QTextCursor(view.document()).insertText(u"\""_s); });
}

void TestLogView::editsColourLikeColouringFromScratch()
{
    QFETCH(Edit, prepare);
    QFETCH(Edit, edit);
    const auto view = shownView();
    view->clear();
    // 3000 lines take longer to colour than one key press, so the test can still see the colouring
    // unfinished.
    view->append(MixedLog(3000));
    view->setStyler(&styler_);
    // Waiting before and after prepare leaves only the edit's own colouring unfinished.
    QTRY_VERIFY(!view->colouringPending());
    prepare(*view);
    QTRY_VERIFY(!view->colouringPending());

    edit(*view);
    // What is on screen right after the key: the visible lines are coloured as they are
    // drawn, without waiting for the rest of the log.
    QVERIFY(view->colouringPending() || view->document()->blockCount() < 100);
    // Drawing the viewport must colour the visible lines without waiting for the rest of the log.
    view->viewport()->grab();
    const QList<QList<QTextLayout::FormatRange>> expected = ColouredFromScratch(view->toPlainText(), styler_);
    QList<int> visible;
    for (const LogViewWidget::GutterNumber& number : view->gutterNumbers())
        visible.append(number.line - 1);
    QVERIFY(!visible.isEmpty());
    QCOMPARE(FirstLineColouredWrongly(*view, expected, visible), -1);

    // Once idle, every line.
    QTRY_VERIFY(!view->colouringPending());
    QCOMPARE(FirstLineColouredWrongly(*view, expected), -1);
}

void TestLogView::selectAllThenCopyGivesPlainText()
{
    LogViewWidget view;
    view.clear();
    // The CR at the end leaves an empty last line, and U+00A0 is a no-break space.
    view.append(u"[OK]     \"CN=x\"\rab\u00a0c\r"_s);
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    // Line feeds between the lines, a no-break space as a plain one.
    QCOMPARE(QGuiApplication::clipboard()->text(), u"[OK]     \"CN=x\"\nab c\n"_s);
}

// QTEST_MAIN creates a QApplication, which the widgets, the clipboard and the pointer moves need.
QTEST_MAIN(TestLogView)
#include "tst_logview.moc"
