// The strip at the left of the log view that numbers its lines from 1: a gradient from
// the button-face colour to white, a grey line along its right edge, black numbers.
#pragma once

#include <QFont>
#include <QWidget>

namespace lumeran {

class LogViewWidget;

class LogViewGutter : public QWidget {
    Q_OBJECT
public:
    explicit LogViewGutter(LogViewWidget* view);

    // Wide enough for the numbers of lineCount lines.
    int widthFor(int lineCount) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LogViewWidget* view_;
    QFont numberFont_;
};

} // namespace lumeran
