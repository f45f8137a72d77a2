// Caps how many steps back the user can undo a text document.
//
// Qt 6.4's QTextDocument has no undo limit and no way to drop its oldest undo steps, so
// this keeps a floor in the document's own undo stack: the depths the stack had after
// each of the last `limit` steps, and undo is offered only while the document stands
// above the oldest of them. The steps below the floor stay in the document's memory
// until its stacks are cleared (QPlainTextEdit::clear does that).
#pragma once

#include <QObject>

#include <deque>

class QTextDocument;

namespace lumeran {

class UndoDepthLimit : public QObject {
    Q_OBJECT
public:
    // Lives as long as the document, which owns it.
    UndoDepthLimit(QTextDocument* document, int limit);

    bool canUndo() const;
    bool canRedo() const;

private:
    void stepAdded();
    void resetWhenStacksCleared();

    QTextDocument* document_;
    int limit_;
    // The document's undo depth (availableUndoSteps) after each step still in reach,
    // oldest first; the front is the floor that undo does not go below.
    std::deque<int> depths_{0};
};

} // namespace lumeran
