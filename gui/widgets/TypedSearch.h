// Choosing a list item by typing its first letters: letters typed within the
// interval of each other add up, a later one starts a new search.
#pragma once

#include <QStringList>

namespace lumeran {

class TypedSearch {
public:
    explicit TypedSearch(qint64 intervalMs) : intervalMs_(intervalMs) {}

    // The index of the first item that begins with the letters typed so far,
    // ignoring letter case, or -1 when none does. atMs: when text was typed.
    int type(const QString& text, qint64 atMs, const QStringList& items);

private:
    qint64 intervalMs_;
    qint64 lastMs_ = 0;
    bool typedBefore_ = false;
    QString typed_;
};

} // namespace lumeran
