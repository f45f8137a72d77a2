// The command line's log view (lines in memory), progress (a percentage on a
// terminal's stderr, nothing otherwise) and pump (nothing to pump).
#pragma once

#include "commands/CommandPorts.h"

#include <QStringList>

#include <cstdio>

namespace lumeran::cli {

class MemoryLog final : public LogLines {
public:
    void clear() override { lines_.clear(); }
    void append(const QString& text) override;
    int count() const override { return int(lines_.size()); }
    QString line(int index) const override { return lines_.at(index); }
    const QStringList& lines() const { return lines_; }
    void setLines(QStringList lines) { lines_ = std::move(lines); }
    // Writes every line appended from now on to the stream at once, so a long pass
    // shows its results as they come.
    void echoAppendedLinesTo(FILE* stream) { echo_ = stream; }

private:
    QStringList lines_;
    FILE* echo_ = nullptr;
};

class TerminalProgress final : public ProgressIndicator {
public:
    TerminalProgress();
    ~TerminalProgress() override;
    void setMaximum(int maximum) override { maximum_ = maximum; }
    void setPosition(int position) override;
    int position() const override { return position_; }
    void repaintNow() override;

private:
    bool toTerminal_;
    int maximum_ = 100;
    int position_ = 0;
    int shownPercent_ = -1;
};

class NoPump final : public MessagePump {
public:
    void pump() override {}
};

} // namespace lumeran::cli
