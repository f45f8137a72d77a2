// What the log view costs against a bare QPlainTextEdit, measured in the same run: a
// search's record lines appended with the event-loop pump before each line that the
// search command makes, and a rename pass's result lines appended and coloured; and
// what the colouring alone costs: the same view with and without the styler.
//
// usage: bench_logview [runs] [record lines] [result lines]   (defaults: 3, 10000, 100000)
// Prints one table row per measure: ours, the bare view's, and the median of the per-run ratios.
#include "BenchLogLines.h"
#include "gui/logview/LogViewWidget.h"
#include "highlight/TovrinLogStyler.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <type_traits>
#include <cstdio>
#include <vector>

using namespace lumeran;
using namespace lumeran::bench;

namespace {

template <class View>
std::unique_ptr<View> ShownView()
{
    auto view = std::make_unique<View>();
    view->resize(900, 500);
    view->show();
    QCoreApplication::processEvents();
    view->clear();
    return view;
}

// Appends every line as the commands do (the search pumps the event loop before each
// line, the rename pass does not), then lets the view settle: the log view colours the
// lines it does not show from the event loop, until they all have their colours.
template <class View, class Append>
double AppendAll(View& view, const QStringList& lines, bool pumpEachLine, Append append)
{
    QElapsedTimer timer;
    timer.start();
    for (const QString& line : lines) {
        if (pumpEachLine)
            QCoreApplication::processEvents();
        append(view, line);
    }
    QCoreApplication::processEvents();
    if constexpr (std::is_same_v<View, LogViewWidget>) {
        while (view.colouringPending())
            QCoreApplication::processEvents();
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

bool EveryBlockColoured(const LogViewWidget& view)
{
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next()) {
        if (block.layout()->formats().isEmpty())
            return false;
    }
    return true;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}


struct Figures {
    std::vector<double> ours, bare, ratios;

    void add(double oursMs, double bareMs)
    {
        ours.push_back(oursMs);
        bare.push_back(bareMs);
        ratios.push_back(oursMs / bareMs);
    }
};

// The log view with the styler against a bare QPlainTextEdit, one pair per run.
bool MeasurePair(const TAdvTovrinLogMemoStyler& styler, const QStringList& lines, bool pumpEachLine, Figures& figures)
{
    const auto bare = ShownView<QPlainTextEdit>();
    bare->setLineWrapMode(QPlainTextEdit::NoWrap);
    const double bareMs = AppendAll(*bare, lines, pumpEachLine,
                                    [](QPlainTextEdit& v, const QString& line) { v.appendPlainText(line); });
    const auto ours = ShownView<LogViewWidget>();
    ours->setStyler(&styler);
    const double oursMs =
        AppendAll(*ours, lines, pumpEachLine, [](LogViewWidget& v, const QString& line) { v.append(line); });
    if (!EveryBlockColoured(*ours))
        return false;
    figures.add(oursMs, bareMs);
    return true;
}

// The log view with the styler against the same view without it: what the colouring costs.
bool MeasureColouring(const TAdvTovrinLogMemoStyler& styler, const QStringList& lines, Figures& figures)
{
    const auto plain = ShownView<LogViewWidget>();
    const double plainMs =
        AppendAll(*plain, lines, false, [](LogViewWidget& v, const QString& line) { v.append(line); });
    const auto coloured = ShownView<LogViewWidget>();
    coloured->setStyler(&styler);
    const double colouredMs =
        AppendAll(*coloured, lines, false, [](LogViewWidget& v, const QString& line) { v.append(line); });
    if (!EveryBlockColoured(*coloured))
        return false;
    figures.add(colouredMs, plainMs);
    return true;
}

void PrintRow(const char* what, const Figures& f)
{
    std::printf("| %s | %.0f ms | %.0f ms | %.2f |\n", what, Median(f.ours), Median(f.bare), Median(f.ratios));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const int recordCount = argc > 2 ? std::max(1, atoi(argv[2])) : 10000;
    const int resultCount = argc > 3 ? std::max(1, atoi(argv[3])) : 100000;

    const TAdvTovrinLogMemoStyler styler;
    const QStringList records = SearchRecordLines(recordCount);
    const QStringList results = RenameResultLines(resultCount);
    Figures search, rename, colouring;
    for (int run = 0; run < runs; ++run) {
        if (!MeasurePair(styler, records, true, search) || !MeasurePair(styler, results, false, rename)
            || !MeasureColouring(styler, results, colouring)) {
            std::fprintf(stderr, "bench_logview: a line was left uncoloured\n");
            return 1;
        }
        std::fprintf(stderr, "bench_logview: run %d: search lines x%.2f, result lines x%.2f, colouring x%.2f\n",
                     run + 1, search.ratios.back(), rename.ratios.back(), colouring.ratios.back());
    }
    const QByteArray searchRow = QStringLiteral("log view: %1 record lines, a pump before each (coloured view vs bare QPlainTextEdit)")
                                     .arg(recordCount).toUtf8();
    const QByteArray renameRow = QStringLiteral("log view: %1 result lines appended and coloured (coloured view vs bare QPlainTextEdit)")
                                     .arg(resultCount).toUtf8();
    PrintRow(searchRow.constData(), search);
    const QByteArray colouringRow = QStringLiteral("log view: %1 result lines, with the styler vs the same view without it")
                                        .arg(resultCount).toUtf8();
    PrintRow(renameRow.constData(), rename);
    PrintRow(colouringRow.constData(), colouring);
    return 0;
}
