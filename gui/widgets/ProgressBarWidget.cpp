#include "gui/widgets/ProgressBarWidget.h"

#include "commands/ProgressRule.h"

#include <QPainter>
#include <QPainterPath>

namespace lumeran {

namespace {

constexpr qreal kCornerRadius = 3.0;
const QColor kBorder(0x80, 0x80, 0x80);

} // namespace

ProgressBarWidget::ProgressBarWidget(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void ProgressBarWidget::setMaximum(int maximum)
{
    maximum_ = maximum;
    update();
}

void ProgressBarWidget::setPosition(int position)
{
    position_ = ClampProgressPosition(position, maximum_);
    update();
}

int ProgressBarWidget::position() const
{
    return position_;
}

void ProgressBarWidget::repaintNow()
{
    repaint();
}

ProgressLook ProgressBarWidget::look() const
{
    return ComputeProgressLook(position_, maximum_, size());
}

void ProgressBarWidget::paintEvent(QPaintEvent*)
{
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
