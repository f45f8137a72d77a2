// What the log colouring costs: a rename pass's worth of result lines appended to the
// log view with the log styler attached, against the same view drawing them plain,
// both measured in the same run. Also the colouring of a full log at once, as attaching
// the styler to a view that already holds it does.
//
// usage: bench_logview [lines] [runs]      (defaults: 100000 lines, 5 runs)
#include "app/LogViewWidget.h"
#include "highlight/TovrinLogStyler.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace lumeran;

namespace {

// The lines a rename pass writes: the separator, then per object an unchanged line, or
// an attempt followed by a success or a failure.
QStringList RenameResultLines(int count)
{
    QStringList lines{QString(112, u'#')};
    for (int i = 0; lines.size() < count; ++i) {
        const QString oldDn = QStringLiteral("CN=user%1,OU=Staff,DC=corp,DC=example,DC=com").arg(i);
        const QString newDn = QStringLiteral("CN=Doe%1 John,OU=Staff,DC=corp,DC=example,DC=com").arg(i);
        switch (i % 5) {
        case 0:
        case 1:
            lines.append(QStringLiteral("[-----] ") + oldDn);
            break;
        case 2:
        case 3:
            lines.append(QStringLiteral("[MOVING] \"%1\" -> \"%2\"").arg(oldDn, newDn));
            lines.append(QStringLiteral("[OK]     \"%1\"").arg(newDn));
            break;
        default:
            lines.append(QStringLiteral("[MOVING] \"%1\" -> \"%2\"").arg(oldDn, newDn));
            lines.append(QStringLiteral("[ERROR]  \"%1\" / Access is denied. (Code : 0x80070005)").arg(newDn));
            break;
        }
    }
    lines.resize(count);
    return lines;
}

std::unique_ptr<LogViewWidget> ShownView()
{
    auto view = std::make_unique<LogViewWidget>();
    view->resize(900, 500);
    view->show();
    QCoreApplication::processEvents();
    view->clear();
    return view;
}

// Appends every line as the commands do, then lets the view settle.
double AppendAll(LogViewWidget& view, const QStringList& lines)
{
    QElapsedTimer timer;
    timer.start();
    for (const QString& line : lines)
        view.append(line);
    QCoreApplication::processEvents();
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

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int lineCount = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;

    const TAdvTovrinLogMemoStyler styler;
    const QStringList lines = RenameResultLines(lineCount);
    std::vector<double> plainTimes, colouredTimes, appendRatios, attachTimes, attachRatios;
    for (int run = 0; run < runs; ++run) {
        const auto plain = ShownView();
        const double plainMs = AppendAll(*plain, lines);

        const auto coloured = ShownView();
        coloured->setStyler(&styler);
        const double colouredMs = AppendAll(*coloured, lines);
        if (!EveryBlockColoured(*coloured)) {
            std::fprintf(stderr, "bench_logview: a line was left uncoloured\n");
            return 1;
        }

        // Colouring the whole log at once, on the view that was filled plain.
        QElapsedTimer timer;
        timer.start();
        plain->setStyler(&styler);
        QCoreApplication::processEvents();
        const double attachMs = double(timer.nsecsElapsed()) / 1e6;

        plainTimes.push_back(plainMs);
        colouredTimes.push_back(colouredMs);
        appendRatios.push_back(colouredMs / plainMs);
        attachTimes.push_back(attachMs);
        attachRatios.push_back(attachMs / plainMs);
        std::printf("run %d: plain append %.0f ms, coloured append %.0f ms (x%.2f), colouring the full log %.0f ms\n",
                    run + 1, plainMs, colouredMs, colouredMs / plainMs, attachMs);
    }
    std::printf("\n%d lines appended to the log view, median of %d runs:\n", lineCount, runs);
    std::printf("  without the styler        %8.0f ms\n", Median(plainTimes));
    std::printf("  with the styler           %8.0f ms   ratio x%.2f\n", Median(colouredTimes), Median(appendRatios));
    std::printf("  colouring the full log    %8.0f ms   (x%.2f of the plain append)\n", Median(attachTimes),
                Median(attachRatios));
    return 0;
}
