// What the search and rename commands see of the window: the log view's lines, the
// progress indicator and the message pump. The window and the command line each
// implement them, so both run the very same command code.
#pragma once

#include <QString>

namespace lumeran {

class LogLines {
public:
    virtual ~LogLines() = default;
    virtual void clear() = 0;
    // Adds lines by the append rule (SplitForAppend, commands/AppendRule.h).
    virtual void append(const QString& text) = 0;
    virtual int count() const = 0;
    virtual QString line(int index) const = 0;
};

class ProgressIndicator {
public:
    virtual ~ProgressIndicator() = default;
    // The position does not change.
    virtual void setMaximum(int maximum) = 0;
    // Kept between 0 and the maximum (ClampProgressPosition, commands/ProgressRule.h).
    virtual void setPosition(int position) = 0;
    virtual int position() const = 0;
    // Draws at once, without waiting for the event loop.
    virtual void repaintNow() = 0;
};

class MessagePump {
public:
    virtual ~MessagePump() = default;
    // Handles every waiting event, then returns.
    virtual void pump() = 0;
};

} // namespace lumeran
