// The scope list: a drop-down list without an edit part whose item is chosen by
// typing its first letters within 500 ms of each other, in the open list too.
#pragma once

#include "gui/widgets/TypedSearch.h"

#include <QComboBox>
#include <QElapsedTimer>

namespace lumeran {

class ScopeComboBox : public QComboBox {
    Q_OBJECT
public:
    static constexpr int kTypingIntervalMs = 500;

    explicit ScopeComboBox(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int typedItem(const QString& text);

    TypedSearch search_{kTypingIntervalMs};
    QElapsedTimer clock_;
};

} // namespace lumeran
