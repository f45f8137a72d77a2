#include "gui/widgets/PortSpinBox.h"

#include "gui/widgets/PortValue.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace lumeran {

namespace {

bool IsAcceptedCharacter(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c.unicode() < 0x20 || c.unicode() == 0x7F;
}

} // namespace

PortSpinBox::PortSpinBox(QWidget* parent)
    : QAbstractSpinBox(parent)
{
}

qint32 PortSpinBox::value() const
{
    return PortFieldValue(text());
}

void PortSpinBox::setValue(qint32 value)
{
    setText(QString::number(value));
}

void PortSpinBox::setText(const QString& text)
{
    lineEdit()->setText(text);
}

void PortSpinBox::stepBy(int steps)
{
    const quint32 sum = quint32(value()) + quint32(steps);
    setValue(qint32(sum));
    selectAll();
}

QValidator::State PortSpinBox::validate(QString&, int&) const
{
    return QValidator::Acceptable;
}

void PortSpinBox::fixup(QString&) const
{
}

void PortSpinBox::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    const bool typing = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (typing && !text.isEmpty()) {
        for (QChar c : text) {
            if (!IsAcceptedCharacter(c)) {
                QApplication::beep();
                Q_EMIT characterRefused(text);
                event->accept();
                return;
            }
        }
    }
    QAbstractSpinBox::keyPressEvent(event);
}

QAbstractSpinBox::StepEnabled PortSpinBox::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    return StepUpEnabled | StepDownEnabled;
}

} // namespace lumeran
