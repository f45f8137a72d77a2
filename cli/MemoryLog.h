// The command line's log view: its lines in memory, those appended echoed at once.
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

} // namespace lumeran::cli
