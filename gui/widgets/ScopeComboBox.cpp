#include "gui/widgets/ScopeComboBox.h"

#include <QKeyEvent>

namespace lumeran {

ScopeComboBox::ScopeComboBox(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(false);
    clock_.start();
}

void ScopeComboBox::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    const bool typed = !text.isEmpty() && text.at(0).isPrint()
                       && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!typed) {
        QComboBox::keyPressEvent(event);
        return;
    }
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items.append(itemText(i));
    const int found = search_.type(text, clock_.elapsed(), items);
    if (found >= 0)
        setCurrentIndex(found);
    event->accept();
}

} // namespace lumeran
