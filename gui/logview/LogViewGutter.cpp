/*
 * Paints the line-number strip beside the log view. It fills a horizontal gradient from the
 * palette's button colour to white, draws a grey edge line on the right, and writes each number
 * the view reports, right-aligned and centred in its row. widthFor sizes the strip from the number
 * of digits in the line count.
 */
#include "gui/logview/LogViewGutter.h"

#include "gui/logview/LogViewWidget.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace lumeran {

namespace {

constexpr int kLeftPadding = 4;
constexpr int kRightPadding = 6;
// Room for two digits at least, so the text does not move until line 100.
constexpr int kMinimumDigits = 2;

const QColor kEdgeGrey(128, 128, 128);

} // namespace

LogViewGutter::LogViewGutter(LogViewWidget* view)
    : QWidget(view)
    , view_(view)
    , numberFont_(LogViewWidget::monospaceFont(13))
{
    // A right click here shows no menu, and leaves the view's menu alone too.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setCursor(Qt::ArrowCursor);
}

int LogViewGutter::widthFor(int lineCount) const
{
    int digits = 1;
    // Counts decimal digits, treating zero lines as one: 1234 gives 1234, 123, 12, so 4 digits.
    for (int n = std::max(lineCount, 1); n >= 10; n /= 10)
        ++digits;
    digits = std::max(digits, kMinimumDigits);
    const QFontMetrics metrics(numberFont_);
    return kLeftPadding + digits * metrics.horizontalAdvance(u'9') + kRightPadding;
}

void LogViewGutter::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, width(), 0);
    gradient.setColorAt(0, palette().color(QPalette::Active, QPalette::Button));
    gradient.setColorAt(1, Qt::white);
    painter.fillRect(event->rect(), gradient);

    painter.setPen(kEdgeGrey);
    painter.drawLine(width() - 1, event->rect().top(), width() - 1, event->rect().bottom());

    painter.setFont(numberFont_);
    painter.setPen(Qt::black);
    for (const LogViewWidget::GutterNumber& number : view_->gutterNumbers()) {
        // Rows lying wholly outside the area being repainted are skipped.
        if (number.bottom < event->rect().top() || number.top > event->rect().bottom())
            continue;
        // The cell stops short of the right padding, so numbers stay clear of the edge line.
        const QRect cell(0, number.top, width() - kRightPadding, number.bottom - number.top);
        painter.drawText(cell, Qt::AlignRight | Qt::AlignVCenter, QString::number(number.line));
    }
}

} // namespace lumeran
