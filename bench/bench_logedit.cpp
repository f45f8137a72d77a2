// What single edits cost in the log view holding a long log, against a bare
// QPlainTextEdit holding the same text, measured in the same run: a letter, a quote and
// a brace at line 1 (the last two change what every line below carries), select-all
// (which fills the X primary selection), Delete of everything selected, the undo of that,
// a paste of 10,000 lines and a Backspace that drops a digit from the line count.
//
// Each step is timed from the key press until the view has painted its whole viewport
// with the result ("on screen"); then the event loop runs until nothing is left to do,
// and the longest single event handled in that time ("longest pause": what a key pressed
// meanwhile would wait for) and the time until then ("until idle") are kept too.
// Run it under an X server (xvfb-run) to include the primary selection.
//
// usage: bench_logedit [runs] [line counts...]   (defaults: 5, 10000 100000)
// LUMERAN_BENCH_EDIT_STEP=TEXT keeps the steps whose name holds TEXT,
// LUMERAN_BENCH_EDIT_KIND=record|result the one kind of log,
// LUMERAN_BENCH_EDIT_LOG_ONLY=1 leaves the bare view out (to profile the log view alone;
// its columns and the ratio then read 0).
// Prints one table row per step, log kind and line count: medians over the runs.
#include "BenchLogLines.h"
#include "gui/logview/LogViewWidget.h"
#include "highlight/TovrinLogStyler.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace lumeran;
using namespace lumeran::bench;

namespace {

// Times every event handed out by the event loop, and notes the paint of one widget.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (depth_++ == 0)
            eventTimer_.start();
        const bool result = QApplication::notify(receiver, event);
        if (event->type() == QEvent::Paint && receiver == watched_)
            paintedInThisEvent_ = true;
        if (--depth_ == 0) {
            const double ms = double(eventTimer_.nsecsElapsed()) / 1e6;
            longestEvent_ = std::max(longestEvent_, ms);
            if (paintedInThisEvent_ && !painted_) {
                painted_ = true;
                paintedAt_ = stepTimer_.nsecsElapsed();
            }
            paintedInThisEvent_ = false;
        }
        return result;
    }

    void startStep(QObject* viewport)
    {
        watched_ = viewport;
        painted_ = false;
        paintedInThisEvent_ = false;
        longestEvent_ = 0;
        stepTimer_.start();
    }
    bool painted() const { return painted_; }
    double paintedMs() const { return double(paintedAt_) / 1e6; }
    double elapsedMs() const { return double(stepTimer_.nsecsElapsed()) / 1e6; }
    double longestEventMs() const { return longestEvent_; }
    void resetLongestEvent() { longestEvent_ = 0; }

private:
    int depth_ = 0;
    QObject* watched_ = nullptr;
    bool painted_ = false;
    bool paintedInThisEvent_ = false;
    qint64 paintedAt_ = 0;
    double longestEvent_ = 0;
    QElapsedTimer eventTimer_;
    QElapsedTimer stepTimer_;
};

TimedApplication* App()
{
    return static_cast<TimedApplication*>(QCoreApplication::instance());
}

// Whether the view still has work queued for the event loop: its background colouring.
bool Busy(const QPlainTextEdit& view)
{
    const auto* log = qobject_cast<const LogViewWidget*>(&view);
    return log && log->colouringPending();
}

// Runs the event loop until it has nothing left to do (a zero timer may not be due yet
// when the loop looks, hence the view's own word).
void Settle(const QPlainTextEdit& view)
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    QCoreApplication::sendPostedEvents();
    while (dispatcher->processEvents(QEventLoop::AllEvents) || Busy(view))
        QCoreApplication::sendPostedEvents();
}

struct Timing {
    double onScreen = 0;
    double longestPause = 0;
    double untilIdle = 0;
};

// Presses the keys, then waits for the whole viewport to be painted, then for the loop
// to be idle.
Timing TimeStep(QPlainTextEdit& view, const std::function<void()>& press)
{
    Settle(view);
    TimedApplication* app = App();
    app->startStep(view.viewport());
    press();
    view.viewport()->update();
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    while (!app->painted()) {
        QCoreApplication::sendPostedEvents();
        dispatcher->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    Timing timing;
    timing.onScreen = app->paintedMs();
    // What the key press itself took counts as a pause too.
    timing.longestPause = std::max(app->longestEventMs(), timing.onScreen);
    Settle(view);
    timing.longestPause = std::max(timing.longestPause, app->longestEventMs());
    timing.untilIdle = app->elapsedMs();
    return timing;
}

void Key(QWidget& view, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(&view, Qt::Key(key), modifiers);
}

void Type(QWidget& view, char c)
{
    QTest::keyClick(&view, c);
}

void CaretTo(QPlainTextEdit& view, QTextCursor::MoveOperation where)
{
    QTextCursor cursor = view.textCursor();
    cursor.movePosition(where);
    view.setTextCursor(cursor);
    view.ensureCursorVisible();
}

// One timed step: what makes the starting point, the keys, what brings the text back.
struct Step {
    const char* name;
    std::function<void(QPlainTextEdit&)> before;
    std::function<void(QPlainTextEdit&)> press;
    std::function<void(QPlainTextEdit&)> after;
};

std::vector<Step> Steps(const QString& pasted)
{
    const auto atStart = [](QPlainTextEdit& v) { CaretTo(v, QTextCursor::Start); };
    const auto undo = [](QPlainTextEdit& v) { Key(v, Qt::Key_Z, Qt::ControlModifier); };
    const auto nothing = [](QPlainTextEdit&) {};
    return {
        {"a letter at line 1", atStart, [](QPlainTextEdit& v) { Type(v, 'x'); }, undo},
        {"a quote at line 1", atStart, [](QPlainTextEdit& v) { Type(v, '"'); }, undo},
        {"a brace at line 1", atStart, [](QPlainTextEdit& v) { Type(v, '{'); }, undo},
        {"Ctrl+A", atStart, [](QPlainTextEdit& v) { Key(v, Qt::Key_A, Qt::ControlModifier); }, atStart},
        {"Delete of all the text selected", [](QPlainTextEdit& v) { Key(v, Qt::Key_A, Qt::ControlModifier); },
         [](QPlainTextEdit& v) { Key(v, Qt::Key_Delete); }, undo},
        {"Ctrl+Z after deleting everything",
         [](QPlainTextEdit& v) {
             Key(v, Qt::Key_A, Qt::ControlModifier);
             Key(v, Qt::Key_Delete);
         },
         undo, nothing},
        {"paste of 10,000 lines at line 1",
         [pasted, atStart](QPlainTextEdit& v) {
             QGuiApplication::clipboard()->setText(pasted);
             atStart(v);
         },
         [](QPlainTextEdit& v) { Key(v, Qt::Key_V, Qt::ControlModifier); }, undo},
        {"Backspace at the last line (the line count loses a digit)",
         [](QPlainTextEdit& v) {
             CaretTo(v, QTextCursor::End);
             CaretTo(v, QTextCursor::StartOfBlock);
         },
         [](QPlainTextEdit& v) { Key(v, Qt::Key_Backspace); }, undo},
    };
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Figures {
    std::vector<double> onScreen, pause, idle, bare, ratio;
};

template <class View>
std::unique_ptr<View> LoadedView(const QString& text)
{
    auto view = std::make_unique<View>();
    view->setFont(LogViewWidget::monospaceFont(11));
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->resize(900, 500);
    view->show();
    view->setPlainText(text);
    Settle(*view);
    return view;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    TimedApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i)
        sizes.push_back(std::max(2, atoi(argv[i])));
    if (sizes.empty())
        sizes = {10000, 100000};

    const QString only = qEnvironmentVariable("LUMERAN_BENCH_EDIT_STEP");
    const TAdvTovrinLogMemoStyler styler;
    std::printf("| edit step (%s, median of %d) | lines | kind | log view: on screen | log view: longest pause "
                "| log view: until idle | bare view: on screen | ratio (per run, median) |\n",
                qPrintable(QGuiApplication::platformName()), runs);
    std::printf("|---|---|---|---|---|---|---|---|\n");
    struct Kind {
        const char* name;
        QStringList (*lines)(int);
    };
    const QString onlyKind = qEnvironmentVariable("LUMERAN_BENCH_EDIT_KIND");
    const bool logOnly = qEnvironmentVariableIntValue("LUMERAN_BENCH_EDIT_LOG_ONLY") != 0;
    for (const Kind& kind : {Kind{"record lines", SearchRecordLines}, Kind{"result lines", RenameResultLines}}) {
        if (!onlyKind.isEmpty() && !QString::fromUtf8(kind.name).startsWith(onlyKind))
            continue;
        for (const int size : sizes) {
            const QString text = kind.lines(size).join(u'\n');
            const QString pasted = kind.lines(10000).join(u'\n');
            const auto ours = LoadedView<LogViewWidget>(text);
            ours->setStyler(&styler);
            Settle(*ours);
            const std::unique_ptr<QPlainTextEdit> bare = logOnly ? nullptr : LoadedView<QPlainTextEdit>(text);
            const std::vector<Step> steps = Steps(pasted);
            for (const Step& step : steps) {
                if (!only.isEmpty() && !QString::fromUtf8(step.name).contains(only))
                    continue;
                Figures f;
                for (int run = 0; run < runs; ++run) {
                    Timing timings[2];
                    QPlainTextEdit* views[2] = {ours.get(), bare.get()};
                    for (int v = 0; v < (logOnly ? 1 : 2); ++v) {
                        QPlainTextEdit& view = *views[v];
                        view.activateWindow();
                        view.setFocus();
                        step.before(view);
                        timings[v] = TimeStep(view, [&] { step.press(view); });
                        step.after(view);
                        Settle(view);
                        if (view.document()->blockCount() != size) {
                            std::fprintf(stderr, "bench_logedit: %s left %d lines, not %d\n", step.name,
                                         view.document()->blockCount(), size);
                            return 1;
                        }
                    }
                    f.onScreen.push_back(timings[0].onScreen);
                    f.pause.push_back(timings[0].longestPause);
                    f.idle.push_back(timings[0].untilIdle);
                    f.bare.push_back(timings[1].onScreen);
                    f.ratio.push_back(logOnly ? 0 : timings[0].onScreen / timings[1].onScreen);
                }
                std::printf("| %s | %d | %s | %.0f ms | %.0f ms | %.0f ms | %.0f ms | %.2f |\n", step.name, size,
                            kind.name, Median(f.onScreen), Median(f.pause), Median(f.idle), Median(f.bare),
                            Median(f.ratio));
                std::fflush(stdout);
            }
        }
    }
    return 0;
}
