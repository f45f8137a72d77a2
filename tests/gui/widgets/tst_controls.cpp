/*
 * Runs the custom controls in a real, shown window and checks what users see. It covers
 * PortSpinBox's character filter, stepping and parsing, the letter search that TypedSearch and
 * ScopeComboBox share, ProgressBarWidget's clamping, drawing and frame-limited repaint, and
 * GlowButton's look, picture and keys. Host gives each control an active top-level window with a
 * second line edit, so keys arrive through the window and focus can be moved away. Each _data slot
 * fills rows that its namesake fetches by column name, so names and types must match on both
 * sides. Colour checks grab the widget into an image and sample fixed pixels, so the sizes set
 * before a grab decide where those pixels fall.
 */
#include "gui/artwork/Artwork.h"
#include "gui/widgets/GlowButton.h"
#include "gui/widgets/PortSpinBox.h"
#include "gui/widgets/ProgressBarWidget.h"
#include "gui/widgets/ScopeComboBox.h"
#include "gui/widgets/TypedSearch.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QVBoxLayout>

using namespace lumeran;
using namespace Qt::StringLiterals;

namespace {

// A shown, active top-level window holding the control under test, so that keys
// travel the way they do for the user: to the window, then to its focus widget.
class Host : public QWidget {
public:
    // The extra line edit gives a test somewhere to move focus to, so the control's focus-out
    // handling runs.
    Host()
    {
        auto* layout = new QVBoxLayout(this);
        other = new QLineEdit(this);
        layout->addWidget(other);
    }
    // Adds the widget to the layout made in the constructor and returns the same pointer with its
    // own type, so a test can add and keep a control in one line.
    template <class W>
    W* add(W* widget)
    {
        layout()->addWidget(widget);
        return widget;
    }
    // Returns false if the window never becomes active; tests wrap it in QVERIFY because key
    // clicks sent to the window only reach the focus widget once the window is active.
    bool showActive()
    {
        show();
        activateWindow();
        return QTest::qWaitForWindowActive(this);
    }
    // Sending to windowHandle() instead of the widget lets Qt route the key through the window to
    // its focus widget, as a real key press would.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(windowHandle(), key, modifiers);
    }
    // Each character goes out as one key click of its Latin-1 code, so tests only type Latin-1
    // text.
    void type(const QString& text)
    {
        for (QChar c : text)
            QTest::keyClick(windowHandle(), c.toLatin1());
    }
    QLineEdit* other;
};

// Compares red, green and blue only, ignoring alpha; each channel may differ by up to the
// tolerance, e.g. 0xADC8F5 against 0xB0C8F0 passes at 6, since red differs by 3 and blue by 5.
bool Near(QColor a, QColor b, int tolerance = 6)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
           && qAbs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

// QTest runs the slots in declaration order, and an _data slot runs its namesake once per row.
class TestControls : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void portTyping_data();
    void portTyping();
    void portSteps_data();
    void portSteps();
    void portWheelAndSpinButtons();
    void portPasteIsNotFiltered();
    void portTextNeverCorrected();

    void typedSearch_data();
    void typedSearch();
    void scopeListTyping();
    void openScopeListTyping_data();
    void openScopeListTyping();
    void portInputMethod_data();
    void portInputMethod();

    void progressPosition_data();
    void progressPosition();
    void progressDrawing_data();
    void progressDrawing();
    void progressRepaintNow();

    void buttonLook_data();
    void buttonLook();
    void buttonPicture();
    void buttonKeys_data();
    void buttonKeys();
    void buttonDoubleClick();
};

// Each row starts from a given text, types characters after it and counts characterRefused
// signals. A refused character leaves the text unchanged and raises one signal, while digits and
// both signs are kept even in an order that is no number, like "+-1"; "$" is refused too, so hex
// can only be pasted.
void TestControls::portTyping_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("refused");
    QTest::newRow("letter x refused") << u"389"_s << u"x"_s << u"389"_s << 1;
    QTest::newRow("digits") << QString() << u"636"_s << u"636"_s << 0;
    QTest::newRow("signs") << QString() << u"+-1"_s << u"+-1"_s << 0;
    QTest::newRow("letters among digits") << QString() << u"3a8b9"_s << u"389"_s << 2;
    QTest::newRow("hex prefix cannot be typed") << QString() << u"$185"_s << u"185"_s << 1;
    QTest::newRow("space refused") << u"38"_s << u" 9"_s << u"389"_s << 1;
    QTest::newRow("dot refused") << u"38"_s << u".9"_s << u"389"_s << 1;
}

void TestControls::portTyping()
{
    QFETCH(QString, start);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(int, refused);
    Host host;
    auto* port = host.add(new PortSpinBox);
    port->setText(start);
    QVERIFY(host.showActive());
    port->setFocus();
    // The cursor goes to the end with no selection, so typed characters are appended to the start
    // text instead of replacing it.
    port->findChild<QLineEdit*>()->end(false);
    // The spy is created after setText, so only refusals caused by typing are counted.
    QSignalSpy refusals(port, &PortSpinBox::characterRefused);
    host.type(typed);
    QCOMPARE(port->text(), expected);
    QCOMPARE(refusals.size(), refused);
}

// Up and Down step by 1, Page Up and Page Down by 10, starting from the text's parsed value: empty
// or unparsable text counts as 0, "$185" reads as 389 and steps to 390, and stepping past the
// largest int wraps to the smallest.
void TestControls::portSteps_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("up") << u"389"_s << int(Qt::Key_Up) << u"390"_s;
    QTest::newRow("down") << u"389"_s << int(Qt::Key_Down) << u"388"_s;
    QTest::newRow("page up") << u"389"_s << int(Qt::Key_PageUp) << u"399"_s;
    QTest::newRow("page down") << u"389"_s << int(Qt::Key_PageDown) << u"379"_s;
    QTest::newRow("no lower limit") << u"0"_s << int(Qt::Key_PageDown) << u"-10"_s;
    QTest::newRow("empty counts as 0") << QString() << int(Qt::Key_Up) << u"1"_s;
    QTest::newRow("no number counts as 0") << u"abc"_s << int(Qt::Key_Down) << u"-1"_s;
    QTest::newRow("hexadecimal text") << u"$185"_s << int(Qt::Key_Up) << u"390"_s;
    QTest::newRow("spaces around") << u" 389 "_s << int(Qt::Key_Up) << u"390"_s;
    QTest::newRow("32-bit wrap") << u"2147483647"_s << int(Qt::Key_Up) << u"-2147483648"_s;
}

void TestControls::portSteps()
{
    QFETCH(QString, start);
    QFETCH(int, key);
    QFETCH(QString, expected);
    Host host;
    auto* port = host.add(new PortSpinBox);
    port->setText(start);
    QVERIFY(host.showActive());
    port->setFocus();
    // The key travels through the table as an int and is cast back here.
    host.press(Qt::Key(key));
    QCOMPARE(port->text(), expected);
}

// A wheel notch of 120 steps once like an arrow key (389 up to 390, then two notches down to 388);
// the spin buttons then step the same way, 388 up to 389 and two clicks down to 387.
void TestControls::portWheelAndSpinButtons()
{
    Host host;
    auto* port = host.add(new PortSpinBox);
    port->setValue(389);
    QVERIFY(host.showActive());
    port->setFocus();

    const QPoint centre = port->rect().center();
    QWheelEvent up(centre, port->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(port, &up);
    QCOMPARE(port->text(), u"390"_s);
    QWheelEvent down(centre, port->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(port, &down);
    QApplication::sendEvent(port, &down);
    QCOMPARE(port->text(), u"388"_s);

    // The style is asked for the button rectangles of a spin box with both steps enabled, so the
    // clicks land on the buttons whatever style draws them.
    QStyleOptionSpinBox option;
    option.initFrom(port);
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    const QRect upButton = port->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, port);
    const QRect downButton = port->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxDown, port);
    QTest::mouseClick(port, Qt::LeftButton, Qt::NoModifier, upButton.center());
    QCOMPARE(port->text(), u"389"_s);
    QTest::mouseClick(port, Qt::LeftButton, Qt::NoModifier, downButton.center());
    QTest::mouseClick(port, Qt::LeftButton, Qt::NoModifier, downButton.center());
    QCOMPARE(port->text(), u"387"_s);
}

// Pasting bypasses the character filter: "389a" lands as it is, no refusal is signalled, and
// because it is no number its value reads 0.
void TestControls::portPasteIsNotFiltered()
{
    Host host;
    auto* port = host.add(new PortSpinBox);
    port->setText(QString());
    QVERIFY(host.showActive());
    port->setFocus();
    QSignalSpy refusals(port, &PortSpinBox::characterRefused);
    QApplication::clipboard()->setText(u"389a"_s);
    host.press(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(port->text(), u"389a"_s);
    QCOMPARE(port->value(), 0);
    QCOMPARE(refusals.size(), 0);
}

// Losing focus does not rewrite the text: the pasted " 0x185 " keeps its spaces and prefix while
// value() still parses it to 389. QTRY_VERIFY waits until the focus change has been delivered.
void TestControls::portTextNeverCorrected()
{
    Host host;
    auto* port = host.add(new PortSpinBox);
    QVERIFY(host.showActive());
    port->setFocus();
    QApplication::clipboard()->setText(u" 0x185 "_s);
    host.press(Qt::Key_V, Qt::ControlModifier);
    host.other->setFocus();
    QTRY_VERIFY(host.other->hasFocus());
    QCOMPARE(port->text(), u" 0x185 "_s);
    QCOMPARE(port->value(), 389);
}

// Times are in ms and the interval is 500, so a key at most 500 ms after the previous one extends
// the prefix and a later key starts anew; matching ignores case, and -1 means no item. E.g. "b"
// then "s" at 500 ms forms "bs", which matches nothing, while at 501 ms "s" alone finds "Sous
// niveaux" at 2.
void TestControls::typedSearch_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QList<int>>("times");
    QTest::addColumn<int>("expected");
    QTest::newRow("first letter") << QStringList{u"s"_s} << QList<int>{0} << 2;
    QTest::newRow("capital letter") << QStringList{u"U"_s} << QList<int>{0} << 1;
    QTest::newRow("two letters") << QStringList{u"s"_s, u"o"_s} << QList<int>{0, 100} << 2;
    QTest::newRow("with a space") << QStringList{u"u"_s, u"n"_s, u" "_s, u"n"_s} << QList<int>{0, 100, 200, 300} << 1;
    QTest::newRow("500 ms still adds up") << QStringList{u"b"_s, u"s"_s} << QList<int>{0, 500} << -1;
    QTest::newRow("501 ms starts anew") << QStringList{u"b"_s, u"s"_s} << QList<int>{0, 501} << 2;
    QTest::newRow("gap measured from the last key") << QStringList{u"s"_s, u"o"_s, u"u"_s} << QList<int>{0, 400, 800}
                                                    << 2;
    QTest::newRow("no item") << QStringList{u"x"_s} << QList<int>{0} << -1;
    QTest::newRow("no item, then a fresh start") << QStringList{u"x"_s, u"b"_s} << QList<int>{0, 1000} << 0;
}

void TestControls::typedSearch()
{
    QFETCH(QStringList, keys);
    QFETCH(QList<int>, times);
    QFETCH(int, expected);
    const QStringList items{u"Base"_s, u"Un niveau"_s, u"Sous niveaux"_s};
    TypedSearch search(500);
    int found = -1;
    for (qsizetype i = 0; i < keys.size(); ++i)
        found = search.type(keys.at(i), 10000 + times.at(i), items);
    QCOMPARE(found, expected);
}

// On the closed list, typing changes the current index directly and never opens the popup. "b"
// selects "Base", the added "z" makes "bz" and leaves it, and after a wait longer than
// kTypingIntervalMs the "u" starts a new search and selects "Un niveau".
void TestControls::scopeListTyping()
{
    Host host;
    auto* scope = host.add(new ScopeComboBox);
    scope->addItems({u"Base"_s, u"Un niveau"_s, u"Sous niveaux"_s});
    scope->setCurrentIndex(2);
    QVERIFY(host.showActive());
    scope->setFocus();
    host.type(u"b"_s);
    QCOMPARE(scope->currentIndex(), 0);
    host.type(u"z"_s); // "bz": no item, the choice stays
    QCOMPARE(scope->currentIndex(), 0);
    QTest::qWait(ScopeComboBox::kTypingIntervalMs + 100);
    host.type(u"u"_s);
    QCOMPARE(scope->currentIndex(), 1);
    QVERIFY(!scope->view()->isVisible());
}

// The two pauses lie on either side of the typing interval, so one row extends the search and the
// other restarts it.
void TestControls::openScopeListTyping_data()
{
    QTest::addColumn<int>("pauseMs"); // between the two letters
    QTest::addColumn<int>("highlighted");
    // "s" then "u": "su" is no item, so the highlight stays on "Sous niveaux"; a new
    // search from "u" alone would move it to "Un niveau".
    QTest::newRow("450 ms: the letters add up") << 450 << 2;
    QTest::newRow("600 ms: a new search") << 600 << 1;
}

// The open list waits as long as the closed one for the next letter, and Enter chooses
// what the letters highlighted.
void TestControls::openScopeListTyping()
{
    QFETCH(int, pauseMs);
    QFETCH(int, highlighted);
    Host host;
    auto* scope = host.add(new ScopeComboBox);
    scope->addItems({u"Base"_s, u"Un niveau"_s, u"Sous niveaux"_s});
    scope->setCurrentIndex(0);
    QVERIFY(host.showActive());
    scope->setFocus();
    scope->showPopup();
    QTRY_VERIFY(scope->view()->isVisible());
    host.type(u"s"_s);
    // In the open list, typing moves the view's highlight; Return makes the highlighted row the
    // current item, which is checked only after the popup has closed.
    QCOMPARE(scope->view()->currentIndex().row(), 2);
    QTest::qWait(pauseMs);
    host.type(u"u"_s);
    QCOMPARE(scope->view()->currentIndex().row(), highlighted);
    host.press(Qt::Key_Return);
    QTRY_VERIFY(!scope->view()->isVisible());
    QCOMPARE(scope->currentIndex(), highlighted);
}

// Each commit raises at most one refusal: a commit with any character outside ASCII digits and
// signs is dropped as a whole, so "1a" leaves "389", and the full-width digit counts as refused.
void TestControls::portInputMethod_data()
{
    QTest::addColumn<QString>("committed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("refused");
    QTest::newRow("digits taken") << u"12"_s << u"38912"_s << 0;
    QTest::newRow("sign taken") << u"-"_s << u"389-"_s << 0;
    QTest::newRow("letter refused") << u"x"_s << u"389"_s << 1;
    QTest::newRow("full-width digit refused") << u"\uFF11"_s << u"389"_s << 1;
    QTest::newRow("one letter refuses the whole text") << u"1a"_s << u"389"_s << 1;
}

// Text an input method commits goes through the same filter as typed keys.
void TestControls::portInputMethod()
{
    QFETCH(QString, committed);
    QFETCH(QString, expected);
    QFETCH(int, refused);
    Host host;
    auto* port = host.add(new PortSpinBox);
    port->setText(u"389"_s);
    QVERIFY(host.showActive());
    port->setFocus();
    port->findChild<QLineEdit*>()->end(false);
    // The commit only reaches the filter if the widget accepts input methods; the event goes to
    // whichever object holds focus, as a real input method's would.
    QVERIFY(port->testAttribute(Qt::WA_InputMethodEnabled));
    QSignalSpy refusals(port, &PortSpinBox::characterRefused);
    QInputMethodEvent event;
    event.setCommitString(committed);
    QApplication::sendEvent(QApplication::focusObject(), &event);
    QCOMPARE(port->text(), expected);
    QCOMPARE(refusals.size(), refused);
}

// Each row applies its maximums in order, each followed by its position unless that is -1. A
// position is clamped to 0..maximum when set, but a later, smaller maximum keeps it: 7 under
// maximum 10 stays 7 after the maximum drops to 5. A new bar reports 0 of 100 and never takes
// focus.
void TestControls::progressPosition_data()
{
    QTest::addColumn<QList<int>>("maximums"); // applied before the position, -1: none
    QTest::addColumn<QList<int>>("positions");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("maximum");
    QTest::newRow("start") << QList<int>{} << QList<int>{} << 0 << 100;
    QTest::newRow("above the maximum") << QList<int>{10} << QList<int>{12} << 10 << 10;
    QTest::newRow("negative") << QList<int>{10} << QList<int>{-5} << 0 << 10;
    QTest::newRow("maximum keeps the position") << QList<int>{10, 5} << QList<int>{7, -1} << 7 << 5;
    QTest::newRow("maximum 0") << QList<int>{0} << QList<int>{3} << 0 << 0;
}

void TestControls::progressPosition()
{
    QFETCH(QList<int>, maximums);
    QFETCH(QList<int>, positions);
    QFETCH(int, position);
    QFETCH(int, maximum);
    ProgressBarWidget bar;
    for (qsizetype i = 0; i < maximums.size(); ++i) {
        bar.setMaximum(maximums.at(i));
        if (positions.at(i) != -1)
            bar.setPosition(positions.at(i));
    }
    QCOMPARE(bar.position(), position);
    QCOMPARE(bar.maximum(), maximum);
    QCOMPARE(bar.focusPolicy(), Qt::NoFocus);
}

void TestControls::progressDrawing_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QColor>("light");
    QTest::addColumn<QColor>("strong");
    QTest::newRow("12% green") << 1 << 8 << QColor(0xE1FFE1) << QColor(0x00FF00);
    QTest::newRow("70% yellow") << 7 << 10 << QColor(0xFFFFCA) << QColor(0xFFFF00);
    QTest::newRow("90% orange") << 9 << 10 << QColor(0xFFD3A8) << QColor(0xFFA953);
    QTest::newRow("100% red") << 10 << 10 << QColor(0xFFCACA) << QColor(0xFF0000);
    QTest::newRow("0% draws no block") << 0 << 10 << QColor(Qt::white) << QColor(Qt::white);
}

// The 400 by 16 bar sits at the window's top left on a window with its own fill colour, so the
// rounded corner shows that colour. Samples at x 4 fall in the first block, x 9 in the gap after
// it and x 1 just inside the border; at 0% those spots are all white.
void TestControls::progressDrawing()
{
    QFETCH(int, position);
    QFETCH(int, maximum);
    QFETCH(QColor, light);
    QFETCH(QColor, strong);
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(0x97C0EA));
    window.setPalette(palette);
    window.resize(400, 16);
    auto* bar = new ProgressBarWidget(&window);
    bar->setGeometry(0, 0, 400, 16);
    bar->setMaximum(maximum);
    bar->setPosition(position);
    // The widgets are grabbed without being shown.
    const QImage image = window.grab().toImage();

    // The first block: upper half light, lower half strong; the gap after it white.
    QCOMPARE(QColor(image.pixel(4, 3)), light);
    QCOMPARE(QColor(image.pixel(4, 7)), light);
    QCOMPARE(QColor(image.pixel(4, 8)), strong);
    QCOMPARE(QColor(image.pixel(4, 13)), strong);
    QCOMPARE(QColor(image.pixel(9, 8)), QColor(Qt::white));
    QCOMPARE(QColor(image.pixel(4, 14)), QColor(Qt::white)); // 2 pixels clear of the bottom
    QCOMPARE(QColor(image.pixel(1, 8)), QColor(Qt::white));
    // The grey border, and the window's colour outside its rounded corner.
    QCOMPARE(QColor(image.pixel(200, 0)), QColor(0x808080));
    QCOMPARE(QColor(image.pixel(200, 15)), QColor(0x808080));
    QCOMPARE(QColor(image.pixel(0, 8)), QColor(0x808080));
    QCOMPARE(QColor(image.pixel(0, 0)), QColor(0x97C0EA));
    // Some pixel of the centred percentage text is dark.
    bool textDrawn = false;
    // Scans x 170 to 229 and y 2 to 13 around the centre for any pixel with a grey level under
    // 100, since where the glyphs fall depends on the font.
    for (int x = 170; x < 230 && !textDrawn; ++x)
        for (int y = 2; y < 14 && !textDrawn; ++y)
            textDrawn = qGray(image.pixel(x, y)) < 100;
    QVERIFY(textDrawn);
}

// repaintNow draws at once, unless the bar was drawn within the current frame: a
// search steps it far faster than the screen refreshes, so the steps of one frame are
// drawn once, at its end, with the position of that moment.
void TestControls::progressRepaintNow()
{
    ProgressBarWidget bar;
    bar.resize(200, 16);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    // The filter records each paint and the position at that moment, and returns false so painting
    // goes on.
    struct PaintCounter : QObject {
        ProgressBarWidget* bar = nullptr;
        int paints = 0;
        int drawnPosition = -1;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) {
                ++paints;
                drawnPosition = bar->position();
            }
            return false;
        }
    } counter;
    counter.bar = &bar;
    bar.installEventFilter(&counter);
    QTest::qWait(100); // a frame after the first drawing
    counter.paints = 0;
    bar.setPosition(50);
    QCOMPARE(counter.paints, 0); // a change alone waits for the event loop
    bar.repaintNow();
    QCOMPARE(counter.paints, 1);
    QCOMPARE(counter.drawnPosition, 50);

    // 4950 steps each ask for an immediate repaint. Taking a frame as 16 ms, paints may not exceed
    // the frames elapsed plus one, e.g. stepping that lasts 40 ms allows 40 / 16 + 1 = 3 frames
    // and so 4 paints.
    bar.setMaximum(5000);
    QElapsedTimer stepping;
    stepping.start();
    for (int i = 51; i <= 5000; ++i) {
        bar.setPosition(i);
        bar.repaintNow();
    }
    const qint64 frames = stepping.elapsed() / 16 + 1;
    QVERIFY2(counter.paints <= 1 + frames, qPrintable(QString::number(counter.paints)));
    QTRY_COMPARE(counter.drawnPosition, 5000); // the frame's end shows the last step
}

// GlowState needs a metatype to serve as a column type in a test table.
Q_DECLARE_METATYPE(lumeran::GlowState)

void TestControls::buttonLook_data()
{
    // Focus changes neither the border nor the start of the lower half; it shows only in the line
    // just inside the border, checked below.
    QTest::addColumn<GlowState>("state");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<QColor>("border");
    QTest::addColumn<QColor>("lowerStart");
    QTest::newRow("normal") << GlowState::Normal << false << QColor(0xC0C0C0) << QColor(0xC0C0C0);
    QTest::newRow("normal, focused") << GlowState::Normal << true << QColor(0xC0C0C0) << QColor(0xC0C0C0);
    QTest::newRow("mouse over") << GlowState::MouseOver << false << QColor(0x0000FF) << QColor(0xADC8F5);
    QTest::newRow("mouse over, focused") << GlowState::MouseOver << true << QColor(0x0000FF) << QColor(0xADC8F5);
    QTest::newRow("pressed") << GlowState::Pressed << false << QColor(0x000080) << QColor(0x9CB4F5);
    QTest::newRow("pressed, focused") << GlowState::Pressed << true << QColor(0x000080) << QColor(0x9CB4F5);
    QTest::newRow("disabled") << GlowState::Disabled << false << QColor(0xD4D4D4) << QColor(0xE4E4E4);
}

// Each state is reached as a user would reach it: an enter event for hover, setDown for pressed,
// disabling for Disabled; the button must then report exactly that state.
void TestControls::buttonLook()
{
    QFETCH(GlowState, state);
    QFETCH(bool, focused);
    QFETCH(QColor, border);
    QFETCH(QColor, lowerStart);
    Host host;
    auto* button = host.add(new GlowButton);
    button->setText(u"&Rechercher"_s);
    button->setFixedSize(200, 21); // the caption stays clear of the sampled column
    QVERIFY(host.showActive());
    if (focused)
        button->setFocus();
    if (state == GlowState::MouseOver) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(button, &enter);
    }
    if (state == GlowState::Pressed)
        button->setDown(true);
    button->setEnabled(state != GlowState::Disabled);
    QCOMPARE(button->state(), state);
    QTRY_COMPARE(button->hasFocus(), focused);

    // Column 8 is sampled: its top and bottom rows and the left edge at mid-height carry the
    // border, row 1 is 0x89ADE4 exactly when focused, and the middle row starts the lower half
    // within 6 per channel.
    const QImage image = button->grab().toImage();
    const int x = 8;
    const int middle = image.height() / 2;
    QCOMPARE(QColor(image.pixel(x, 0)), border);
    QCOMPARE(QColor(image.pixel(x, image.height() - 1)), border);
    QCOMPARE(QColor(image.pixel(0, middle)), border);
    const QColor insideBorder(image.pixel(x, 1));
    QCOMPARE(insideBorder == QColor(0x89ADE4), focused);
    QVERIFY2(Near(QColor(image.pixel(x, middle)), lowerStart),
             qPrintable(QColor(image.pixel(x, middle)).name()));
    // Each half runs its own gradient: a step at the split line, except where the
    // normal look's upper half and lower end are both white.
    const GlowColors colors = GlowColorsFor(state);
    // The row above the split must reach the upper gradient's end colour within 16, and the row
    // two above the bottom the lower gradient's end colour within 24.
    QVERIFY(Near(QColor(image.pixel(x, middle - 1)), colors.upperTo, 16));
    QVERIFY(Near(QColor(image.pixel(x, image.height() - 3)), colors.lowerTo, 24));
}

// The picture is 16 by 16 with 32-bit depth and alpha; its top row and the two outer columns on
// each side are fully transparent and every other pixel is opaque. Some pixel in its top 9 rows is
// pale.
void TestControls::buttonPicture()
{
    const QImage picture = ButtonPicture();
    QCOMPARE(picture.size(), QSize(16, 16));
    QCOMPARE(picture.depth(), 32);
    QVERIFY(picture.hasAlphaChannel());
    bool paleLabel = false;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool transparent = y == 0 || x < 2 || x > 13;
            const int alpha = qAlpha(picture.pixel(x, y));
            QVERIFY2(alpha == (transparent ? 0 : 255), qPrintable(u"pixel %1,%2"_s.arg(x).arg(y)));
            if (y < 9 && qRed(picture.pixel(x, y)) > 0xF0 && qGreen(picture.pixel(x, y)) > 0xF0
                && qBlue(picture.pixel(x, y)) > 0xC0)
                paleLabel = true;
        }
    }
    QVERIFY(paleLabel);
    const QColor body(picture.pixel(8, 12));
    QVERIFY(body.red() > 0xB0 && body.green() > 0x80 && body.blue() < 0x60); // gold

    // On the button: left of the caption, 4 pixels from it, drawn as it is.
    GlowButton button;
    button.setText(u"Find"_s);
    button.resize(85, 21);
    QCOMPARE(button.pictureRect().size(), QSize(16, 16));
    // right() is the last column of the picture, so right() + 1 is the first column past it;
    // adding kPictureGap must give the caption's left edge.
    QCOMPARE(button.pictureRect().right() + 1 + GlowButton::kPictureGap, button.captionRect().left());
    const QImage image = button.grab().toImage();
    // The same body pixel, read on the button, must match the picture exactly, so the picture is
    // drawn unscaled.
    const QPoint at = button.pictureRect().topLeft() + QPoint(8, 12);
    QCOMPARE(QColor(image.pixel(at)), body);
}

void TestControls::buttonKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("clicks");
    // Return, keypad Enter and Space each click once; with Shift or Ctrl, Return does nothing, nor
    // does Escape. Keypad Enter carries KeypadModifier, as real keypad keys do.
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << 1;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1;
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << 1;
    QTest::newRow("Shift+Return") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << 0;
    QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << 0;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << 0;
}

void TestControls::buttonKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, clicks);
    Host host;
    auto* button = host.add(new GlowButton);
    button->setText(u"Find"_s);
    QVERIFY(host.showActive());
    button->setFocus();
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    host.press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(clicked.size(), clicks);
}

void TestControls::buttonDoubleClick()
{
    Host host;
    auto* button = host.add(new GlowButton);
    button->setText(u"Find"_s);
    QVERIFY(host.showActive());
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    // The double click goes to the window, so the button's centre is mapped into the host's
    // coordinates; both clicks of it must emit clicked.
    const QPoint centre = button->mapTo(&host, button->rect().center());
    QTest::mouseDClick(host.windowHandle(), Qt::LeftButton, Qt::NoModifier, centre);
    QCOMPARE(clicked.size(), 2);
}

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
