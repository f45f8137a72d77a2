/*
 * Makes an editable combo box's open list behave like a drop-down list's. showPopup saves the
 * box's text and highlights the preset that matches it exactly, if there is one. A filter on the
 * list view then copies each preset the keys move to into the edit part, fully selected, and puts
 * the saved text back on Escape. textBeforeList_ is the state the two share, so showPopup must run
 * before the filter reads it.
 */
#include "gui/widgets/FormulaComboBox.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>

namespace lumeran {

namespace {

// Only these keys, pressed without Alt, Ctrl or Meta, are taken over. Letters and all other keys
// reach the list unchanged.
bool MovesThroughList(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

} // namespace

FormulaComboBox::FormulaComboBox(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(true);
    // Installed after the list's own container filter, so this one sees the keys first.
    view()->installEventFilter(this);
}

void FormulaComboBox::showPopup()
{
    textBeforeList_ = currentText();
    QComboBox::showPopup();
    // An exact, case-sensitive match, so "abc" does not highlight "ABC". When nothing matches, the
    // result is -1 and the list opens with no current row.
    const int shown = findText(textBeforeList_, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Clears any row left selected from an earlier opening of the list.
    view()->selectionModel()->clear();
    view()->setCurrentIndex(shown >= 0 ? model()->index(shown, modelColumn(), rootModelIndex()) : QModelIndex());
}

bool FormulaComboBox::eventFilter(QObject* watched, QEvent* event)
{
    // ShortcutOverride is checked as well, so Escape is seen even when it first arrives as a
    // shortcut override.
    const bool keyEvent = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (watched != view() || !keyEvent)
        return QComboBox::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
        setEditText(textBeforeList_);
        return false; // the list closes as usual
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const bool plain = !(key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier));
    if (!plain || !MovesThroughList(key->key()))
        return false;
    // The list moves first; the box then shows the preset it moved to.
    static_cast<QObject*>(view())->event(event);
    if (const QModelIndex current = view()->currentIndex(); current.isValid()) {
        setEditText(current.data().toString());
        lineEdit()->selectAll();
    }
    return true;
}

} // namespace lumeran
