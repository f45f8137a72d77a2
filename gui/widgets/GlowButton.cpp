/*
 * Paints a push button from its state. state() picks Disabled, Pressed, MouseOver or Normal, in
 * that priority. GlowColorsFor turns that state into two gradient halves and a border colour, and
 * paintEvent fills the rounded outline, then draws the border, the focus line, the picture and the
 * caption. mouseOver_ is set only by the Enter and Leave events, and each change asks for a
 * repaint. captionRect and pictureRect centre the picture, the gap and the caption as one unit.
 */
#include "gui/widgets/GlowButton.h"

#include "gui/artwork/Artwork.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace lumeran {

namespace {

constexpr qreal kCornerRadius = 3.0;

} // namespace

// The colours come in struct order: upperFrom, upperTo, lowerFrom, lowerTo, border. An enum value
// outside these cases falls through to invalid colours.
GlowColors GlowColorsFor(GlowState state)
{
    switch (state) {
    case GlowState::Normal:
        return {QColor(0xFFFFFF), QColor(0xFFFFFF), QColor(0xC0C0C0), QColor(0xFFFFFF), QColor(0xC0C0C0)};
    case GlowState::MouseOver:
        return {QColor(0xE1F0F5), QColor(0xB2D2F9), QColor(0xADC8F5), QColor(0xF4F8FF), QColor(0x0000FF)};
    case GlowState::Pressed:
        return {QColor(0xCAD8F5), QColor(0xA0BDF9), QColor(0x9CB4F5), QColor(0xDCDFFF), QColor(0x000080)};
    case GlowState::Disabled:
        return {QColor(0xF4F4F4), QColor(0xF4F4F4), QColor(0xE4E4E4), QColor(0xF4F4F4), QColor(0xD4D4D4)};
    }
    return {};
}

GlowButton::GlowButton(QWidget* parent)
    : QPushButton(parent)
    , picture_(ButtonPicture())
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
}

GlowState GlowButton::state() const
{
    // Disabled is checked first, so a disabled button never looks pressed or hovered, even with
    // the cursor over it.
    if (!isEnabled())
        return GlowState::Disabled;
    if (isDown())
        return GlowState::Pressed;
    if (mouseOver_)
        return GlowState::MouseOver;
    return GlowState::Normal;
}

QFont GlowButton::captionFont() const
{
    QFont f = font();
    f.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed")});
    return f;
}

QRect GlowButton::captionRect() const
{
    const QFontMetrics metrics(captionFont());
    // The '&' mnemonic marker is not drawn (TextShowMnemonic underlines the next character
    // instead), so it is left out of the caption's width.
    const int captionWidth = metrics.horizontalAdvance(QString(text()).remove(u'&'));
    const int contentWidth = picture_.width() + kPictureGap + captionWidth;
    // Example: width 100, picture 16, gap 4, caption 40 gives content 60, so left = 20 + 20 = 40
    // and the picture starts at 20. When the content is wider than the button, the offset goes
    // negative and both ends are cut at the widget's edge.
    const int left = (width() - contentWidth) / 2 + picture_.width() + kPictureGap;
    return QRect(left, 0, captionWidth, height());
}

QRect GlowButton::pictureRect() const
{
    const QRect caption = captionRect();
    return QRect(caption.left() - kPictureGap - picture_.width(), (height() - picture_.height()) / 2,
                 picture_.width(), picture_.height());
}

bool GlowButton::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Enter:
        mouseOver_ = true;
        update();
        break;
    case QEvent::Leave:
        mouseOver_ = false;
        update();
        break;
    default:
        break;
    }
    return QPushButton::event(event);
}

void GlowButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const GlowColors colors = GlowColorsFor(state());
    // The half-pixel inset puts the 1-pixel antialiased border on pixel centres, inside the
    // widget.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(frame, kCornerRadius, kCornerRadius);

    // Example: a height of 23 gives middle 11, so the upper gradient covers rows 0 to 10 and the
    // lower one covers rows 11 to 22.
    const int middle = height() / 2;
    QLinearGradient upper(0, 0, 0, middle);
    upper.setColorAt(0, colors.upperFrom);
    upper.setColorAt(1, colors.upperTo);
    QLinearGradient lower(0, middle, 0, height());
    lower.setColorAt(0, colors.lowerFrom);
    lower.setColorAt(1, colors.lowerTo);
    p.save();
    // Clipping to the outline keeps the square fills from showing past the rounded corners.
    // restore removes the clip before the border is drawn.
    p.setClipPath(outline);
    p.fillRect(QRect(0, 0, width(), middle), upper);
    p.fillRect(QRect(0, middle, width(), height() - middle), lower);
    p.restore();

    p.setPen(colors.border);
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
    if (hasFocus()) {
        p.setPen(kGlowFocusLine);
        p.drawRoundedRect(frame.adjusted(1, 1, -1, -1), kCornerRadius - 1, kCornerRadius - 1);
    }

    p.setRenderHint(QPainter::Antialiasing, false);
    // The picture is dimmed for a disabled button, and the opacity is reset before the caption,
    // which shows the disabled state through the palette colour instead.
    if (!isEnabled())
        p.setOpacity(0.4);
    p.drawImage(pictureRect().topLeft(), picture_);
    p.setOpacity(1.0);
    p.setFont(captionFont());
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(captionRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextSingleLine, text());
}

void GlowButton::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Plain Enter clicks the button even when it is not the default button. Enter with Shift, Ctrl
    // or Alt goes to QPushButton's own handling.
    if (enter && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace lumeran
