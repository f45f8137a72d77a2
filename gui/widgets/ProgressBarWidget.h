// The window's progress bar: coloured blocks in a rounded grey border and the
// percentage written over them. Takes no focus; the commands drive it.
#pragma once

#include "commands/CommandPorts.h"
#include "gui/widgets/ProgressLook.h"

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
    int maximum_ = 100;
    int position_ = 0;
};

} // namespace lumeran
