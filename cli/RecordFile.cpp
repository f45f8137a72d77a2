#include "cli/RecordFile.h"

#include "commands/JournalParser.h"

#include <QFile>

#include <cstdio>

namespace lumeran::cli {

std::optional<QStringList> ReadRecordLines(const QString& name)
{
    QFile file;
    const bool opened = name.isEmpty() || name == QStringLiteral("-") ? file.open(stdin, QIODevice::ReadOnly)
                                                                      : (file.setFileName(name), file.open(QIODevice::ReadOnly));
    if (!opened)
        return std::nullopt;
    // CR LF, LF and CR each end a line, as they do in the log view and in a journal: a CR
    // left inside a line would let a DN swallow the next record or forge a line of its own.
    return SplitTextLines(QString::fromUtf8(file.readAll()));
}

} // namespace lumeran::cli
