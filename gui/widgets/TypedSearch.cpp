/*
 * Adds typed text to a running prefix, starting afresh when more than the interval has passed
 * since the last typing, and returns the first item that begins with it.
 */
#include "gui/widgets/TypedSearch.h"

namespace lumeran {

int TypedSearch::type(const QString& text, qint64 atMs, const QStringList& items)
{
    // Example with 500 ms: "a" at 0 and "b" at 400 give "ab", while "c" at 901 starts a new
    // search.
    if (!typedBefore_ || atMs - lastMs_ > intervalMs_)
        typed_.clear();
    typedBefore_ = true;
    lastMs_ = atMs;
    typed_ += text;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i).startsWith(typed_, Qt::CaseInsensitive))
            return int(i);
    }
    return -1;
}

} // namespace lumeran
