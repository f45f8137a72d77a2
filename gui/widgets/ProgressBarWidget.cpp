/*
 * Implements the progress indicator that the commands drive. setMaximum and setPosition store
 * their values, with the position clamped by ClampProgressPosition, and then call drawAtFrame.
 * drawAtFrame draws at most once per screen refresh interval and otherwise arms a single-shot
 * timer for the end of that interval. paintEvent restarts the clock and draws ComputeProgressLook
 * for the values at that moment, so a deferred drawing shows the latest position. An accessibility
 * factory, installed once, presents the bar to screen readers as a progress bar with its value.
 */
#include "gui/widgets/ProgressBarWidget.h"

#include "commands/ProgressRule.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace lumeran {

namespace {

constexpr qreal kCornerRadius = 3.0;
const QColor kBorder(0x80, 0x80, 0x80);

// What a screen reader is told of the bar: a progress bar with its position and range.
class ProgressBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ProgressBarAccessible(ProgressBarWidget* bar)
        : QAccessibleWidget(bar, QAccessible::ProgressBar)
    {
    }
    // Returning this object for the value interface lets assistive tools read the position and the
    // range.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QVariant currentValue() const override { return bar()->position(); }
    // Assistive tools cannot set the value; only the commands move the bar.
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return bar()->maximum(); }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    const ProgressBarWidget* bar() const { return static_cast<const ProgressBarWidget*>(widget()); }
};

QAccessibleInterface* ProgressBarAccessibleFactory(const QString& key, QObject* object)
{
    // The factory is asked with a class name as its key, and it answers only for this widget
    // class.
    if (key == QLatin1String(ProgressBarWidget::staticMetaObject.className()) && object->isWidgetType())
        return new ProgressBarAccessible(static_cast<ProgressBarWidget*>(object));
    return nullptr;
}

} // namespace

ProgressBarWidget::ProgressBarWidget(QWidget* parent)
    : QWidget(parent)
{
    // A function-local static is initialised only once, so the factory is installed by the first
    // bar made, not once per bar. The comma expression supplies the bool.
    static const bool accessible = (QAccessible::installFactory(ProgressBarAccessibleFactory), true);
    Q_UNUSED(accessible);
    setFocusPolicy(Qt::NoFocus);
    frameEnd_.setSingleShot(true);
    frameEnd_.setTimerType(Qt::PreciseTimer);
    // repaint, not update, so the deferred drawing happens as soon as the timer fires.
    connect(&frameEnd_, &QTimer::timeout, this, [this] { repaint(); });
}

int ProgressBarWidget::frameInterval() const
{
    const qreal rate = screen() ? screen()->refreshRate() : 60.0;
    // Example: 60 Hz gives 16 ms and 144 Hz gives 6 ms. A missing screen or a rate of zero or less
    // falls back to 60 Hz, and qMax keeps the interval at 1 ms or more for rates above 1000 Hz.
    return qMax(1, int(1000.0 / (rate > 0 ? rate : 60.0)));
}

void ProgressBarWidget::drawAtFrame(bool atOnce)
{
    // Before the first paint the clock is not valid, so wait is 0 and the bar draws at once.
    // Example: with an interval of 16 ms and a drawing 10 ms ago, wait is 6 and a 6 ms timer is
    // started unless one is already running, so a burst of calls gives one drawing.
    const qint64 wait = sinceLastDrawing_.isValid() ? frameInterval() - sinceLastDrawing_.elapsed() : 0;
    if (wait > 0) {
        if (!frameEnd_.isActive())
            frameEnd_.start(int(wait));
        return;
    }
    // Drawing now makes any pending timer redundant.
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
    // The value-change event is built only while an assistive client is active, so the frequent
    // steps of a search cost nothing otherwise.
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent changed(this, position_);
        QAccessible::updateAccessibility(&changed);
    }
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
    // Every paint restarts the clock, including paints that drawAtFrame did not request.
    sinceLastDrawing_.start();
    const ProgressLook look = this->look();
    QPainter p(this);

    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(kBorder);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);

    p.setRenderHint(QPainter::Antialiasing, false);
    for (const QRect& block : look.blocks) {
        // The upper part runs from the block's top to the split. The lower part runs from the
        // split through bottom() inclusive, since QRect::bottom() is top + height - 1.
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
