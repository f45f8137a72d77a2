/*
 * A combo box without an edit part whose items are chosen by typing, both in the closed box and in
 * the open list. Both paths pass the key's text to typedItem, which feeds one shared TypedSearch
 * with the time from a clock started in the constructor. Letters typed in the box and in the list
 * therefore add up to the same search.
 */
#include "gui/widgets/ScopeComboBox.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace lumeran {

namespace {

bool IsTyping(const QKeyEvent* event)
{
    const QString text = event->text();
    // Only printable text without Ctrl, Alt or Meta counts as typing. Arrows, Enter and Escape
    // carry empty or non-printable text and keep their usual handling.
    return !text.isEmpty() && text.at(0).isPrint()
           && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace

ScopeComboBox::ScopeComboBox(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(false);
    clock_.start();
    // The open list would search with the application's own interval.
    view()->installEventFilter(this);
}

int ScopeComboBox::typedItem(const QString& text)
{
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items.append(itemText(i));
    return search_.type(text, clock_.elapsed(), items);
}

void ScopeComboBox::keyPressEvent(QKeyEvent* event)
{
    if (!IsTyping(event)) {
        QComboBox::keyPressEvent(event);
        return;
    }
    if (const int found = typedItem(event->text()); found >= 0)
        setCurrentIndex(found);
    // The key is accepted even when nothing matches, so QComboBox never runs its own search with a
    // different interval.
    event->accept();
}

bool ScopeComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != view() || event->type() != QEvent::KeyPress)
        return QComboBox::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!IsTyping(key))
        return false;
    // In the open list the typed item is highlighted; Enter or a click chooses it.
    if (const int found = typedItem(key->text()); found >= 0)
        view()->setCurrentIndex(model()->index(found, modelColumn(), rootModelIndex()));
    // Every typed key is consumed, so the view's own keyboard search never runs.
    return true;
}

} // namespace lumeran
