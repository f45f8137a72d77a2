// The window's progress bar: coloured blocks in a rounded grey border and the
// percentage written over them. Takes no focus; the commands drive it. What is asked
// to be drawn faster than the screen refreshes is drawn once at the end of the frame,
// with the position of that moment: a search steps it far more often than that.
#pragma once

#include "commands/CommandPorts.h"
#include "gui/widgets/ProgressLook.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

namespace lumeran {

class ProgressBarWidget : public QWidget, public ProgressIndicator {
    Q_OBJECT
public:
    explicit ProgressBarWidget(QWidget* parent = nullptr);

    void setMaximum(int maximum) override;
    void setPosition(int position) override;
    int position() const override;
    void repaintNow() override;

    int maximum() const { return maximum_; }
    ProgressLook look() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Milliseconds between two refreshes of the screen the bar is on.
    int frameInterval() const;
    // Draws at once when a frame has passed since the last drawing (at once also
    // means: repaint rather than update), else once when the frame ends.
    void drawAtFrame(bool atOnce);

    int maximum_ = 100;
    int position_ = 0;
    QElapsedTimer sinceLastDrawing_;
    QTimer frameEnd_;
};

} // namespace lumeran
