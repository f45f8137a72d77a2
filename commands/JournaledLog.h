// A log whose appended lines also go to the pass's journal: a [MOVING] line is on
// disk before append returns, so before its rename is sent; any other line reaches
// the log first, so the outcome of a rename made is shown even when the journal
// cannot take it.
#pragma once

#include "commands/CommandPorts.h"
#include "commands/RenameJournal.h"

namespace lumeran {

class JournaledLog final : public LogLines {
public:
    JournaledLog(LogLines& log, RenameJournal& journal)
        : log_(log), journal_(journal)
    {
    }
    void clear() override { log_.clear(); }
    // A line the journal cannot take throws JournalError; a [MOVING] line then reaches
    // neither the log nor the directory.
    void append(const QString& text) override;
    // An identity line, in the journal only; on disk with the [MOVING] line after it.
    void keepIdentity(const QString& dn, const QString& identity);
    int count() const override { return log_.count(); }
    QString line(int index) const override { return log_.line(index); }

private:
    LogLines& log_;
    RenameJournal& journal_;
};

} // namespace lumeran
