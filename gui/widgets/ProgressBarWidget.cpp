#include "gui/widgets/ProgressBarWidget.h"

#include "commands/ProgressRule.h"

#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace lumeran {

namespace {

constexpr qreal kCornerRadius = 3.0;
const QColor kBorder(0x80, 0x80, 0x80);

} // namespace

ProgressBarWidget::ProgressBarWidget(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    frameEnd_.setSingleShot(true);
    frameEnd_.setTimerType(Qt::PreciseTimer);
    connect(&frameEnd_, &QTimer::timeout, this, [this] { repaint(); });
}

int ProgressBarWidget::frameInterval() const
{
    const qreal rate = screen() ? screen()->refreshRate() : 60.0;
    return qMax(1, int(1000.0 / (rate > 0 ? rate : 60.0)));
}

void ProgressBarWidget::drawAtFrame(bool atOnce)
{
    const qint64 wait = sinceLastDrawing_.isValid() ? frameInterval() - sinceLastDrawing_.elapsed() : 0;
    if (wait > 0) {
        if (!frameEnd_.isActive())
            frameEnd_.start(int(wait));
        return;
    }
    frameEnd_.stop();
    if (atOnce)
        repaint();
    else
        update();
}

void ProgressBarWidget::setMaximum(int maximum)
{
    maximum_ = maximum;
    drawAtFrame(false);
}

void ProgressBarWidget::setPosition(int position)
{
    position_ = ClampProgressPosition(position, maximum_);
    drawAtFrame(false);
}

int ProgressBarWidget::position() const
{
    return position_;
}

void ProgressBarWidget::repaintNow()
{
    drawAtFrame(true);
}

ProgressLook ProgressBarWidget::look() const
{
    return ComputeProgressLook(position_, maximum_, size());
}

void ProgressBarWidget::paintEvent(QPaintEvent*)
{
    sinceLastDrawing_.start();
    const ProgressLook look = this->look();
    QPainter p(this);

    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(kBorder);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);

    p.setRenderHint(QPainter::Antialiasing, false);
    for (const QRect& block : look.blocks) {
        const int upperHeight = look.blockSplitY - block.top();
        p.fillRect(QRect(block.left(), block.top(), block.width(), upperHeight), look.light);
        p.fillRect(QRect(block.left(), look.blockSplitY, block.width(), block.bottom() + 1 - look.blockSplitY),
                   look.strong);
    }

    QFont percentFont = font();
    percentFont.setFamilies({QStringLiteral("Verdana")});
    percentFont.setPixelSize(13);
    percentFont.setBold(false);
    p.setFont(percentFont);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(rect(), Qt::AlignCenter, look.text);
}

} // namespace lumeran
