// The window's push buttons: rounded, a two-half gradient face and a border whose
// colours follow the state (normal, mouse over, pressed), a focus line inside the
// border, and the 16 x 16 picture left of the caption.
#pragma once

#include <QColor>
#include <QImage>
#include <QPushButton>

namespace lumeran {

// Disabled: while a command runs, the buttons take no click and look it.
enum class GlowState { Normal, MouseOver, Pressed, Disabled };

struct GlowColors {
    QColor upperFrom, upperTo;
    QColor lowerFrom, lowerTo;
    QColor border;
};

GlowColors GlowColorsFor(GlowState state);

// Drawn just inside the border while the button has the focus.
inline const QColor kGlowFocusLine{0x89, 0xAD, 0xE4};

class GlowButton : public QPushButton {
    Q_OBJECT
public:
    static constexpr int kPictureGap = 4;

    explicit GlowButton(QWidget* parent = nullptr);

    GlowState state() const;
    // Where the picture and the caption are drawn.
    QRect pictureRect() const;
    QRect captionRect() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QFont captionFont() const;

    QImage picture_;
    bool mouseOver_ = false;
};

} // namespace lumeran
