#include "gui/logview/UndoDepthLimit.h"

#include <QTextDocument>

namespace lumeran {

UndoDepthLimit::UndoDepthLimit(QTextDocument* document, int limit)
    : QObject(document)
    , document_(document)
    , limit_(limit)
{
    depths_.front() = document->availableUndoSteps();
    // The document signals once per finished step (an edit block or a single change
    // that did not merge into the previous one).
    connect(document, &QTextDocument::undoCommandAdded, this, &UndoDepthLimit::stepAdded);
    connect(document, &QTextDocument::undoAvailable, this, &UndoDepthLimit::resetWhenStacksCleared);
    connect(document, &QTextDocument::redoAvailable, this, &UndoDepthLimit::resetWhenStacksCleared);
}

bool UndoDepthLimit::canUndo() const
{
    return document_->availableUndoSteps() > depths_.front();
}

bool UndoDepthLimit::canRedo() const
{
    return document_->isRedoAvailable();
}

void UndoDepthLimit::stepAdded()
{
    const int depth = document_->availableUndoSteps();
    // Steps that were undone and then replaced by this one are gone from the document.
    while (depths_.size() > 1 && depths_.back() >= depth)
        depths_.pop_back();
    if (depths_.front() > depth)
        depths_.front() = depth;
    if (depth > depths_.back())
        depths_.push_back(depth);
    while (depths_.size() > std::size_t(limit_) + 1)
        depths_.pop_front();
}

void UndoDepthLimit::resetWhenStacksCleared()
{
    if (document_->availableUndoSteps() == 0 && !document_->isRedoAvailable())
        depths_.assign(1, 0);
}

} // namespace lumeran
