// The port field: an integer spin field without limits whose text is never
// corrected. Typing (an input method's text too) accepts only digits, "+", "-" and
// control keys; pasted text is taken as it is. The number it stands for follows PortFieldValue.
#pragma once

#include <QAbstractSpinBox>

namespace lumeran {

class PortSpinBox : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit PortSpinBox(QWidget* parent = nullptr);

    qint32 value() const;
    void setValue(qint32 value);
    void setText(const QString& text);

    // Arrows, the spin buttons and the wheel step by 1, Page Up/Down by 10; the sum
    // wraps around in 32 bits like the field's integer.
    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

Q_SIGNALS:
    // A typed character was refused (after the beep).
    void characterRefused(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    StepEnabled stepEnabled() const override;

private:
    // Beeps and tells when the typed text holds a character the field refuses.
    bool refuses(const QString& text);
    // Refused: the editor gets the event without its committed text.
    bool refusesCommit(QInputMethodEvent* event);
};

} // namespace lumeran
