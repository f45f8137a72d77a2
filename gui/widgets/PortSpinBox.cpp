#include "gui/widgets/PortSpinBox.h"

#include "gui/widgets/PortValue.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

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
    // An input method sends its text to the inner editor, past the keys' filter.
    lineEdit()->installEventFilter(this);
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

bool PortSpinBox::refuses(const QString& text)
{
    if (std::all_of(text.cbegin(), text.cend(), IsAcceptedCharacter))
        return false;
    QApplication::beep();
    Q_EMIT characterRefused(text);
    return true;
}

void PortSpinBox::keyPressEvent(QKeyEvent* event)
{
    const bool typing = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (typing && refuses(event->text())) {
        event->accept();
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

// Text an input method commits is typed text too; what it is still composing is not
// the field's text yet. The spin box hands the event to its editor itself, and an input
// method may also send it to the editor straight away.
bool PortSpinBox::event(QEvent* event)
{
    if (event->type() == QEvent::InputMethod && refusesCommit(static_cast<QInputMethodEvent*>(event)))
        return true;
    return QAbstractSpinBox::event(event);
}

bool PortSpinBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && event->type() == QEvent::InputMethod
        && refusesCommit(static_cast<QInputMethodEvent*>(event)))
        return true;
    return QAbstractSpinBox::eventFilter(watched, event);
}

bool PortSpinBox::refusesCommit(QInputMethodEvent* event)
{
    if (!refuses(event->commitString()))
        return false;
    QInputMethodEvent withoutCommit(event->preeditString(), event->attributes());
    QCoreApplication::sendEvent(lineEdit(), &withoutCommit);
    event->accept();
    return true;
}

QAbstractSpinBox::StepEnabled PortSpinBox::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    return StepUpEnabled | StepDownEnabled;
}

} // namespace lumeran
