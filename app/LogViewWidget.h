// The window's log view: an editable plain-text editor whose lines the commands read
// and append to.
#pragma once

#include "app/CommandViews.h"

#include <QPlainTextEdit>

namespace lumeran {

class LogViewWidget : public QPlainTextEdit, public LogLines {
    Q_OBJECT
public:
    explicit LogViewWidget(QWidget* parent = nullptr);

    void clear() override;
    void append(const QString& text) override;
    int count() const override;
    QString line(int index) const override;

private:
    // Whether an empty document counts as one empty line (a fresh view, or after
    // appending an empty text) or as no line at all (cleared, or emptied by the user).
    bool emptyDocumentIsOneLine_ = true;
    bool appending_ = false;
};

} // namespace lumeran
