#include "cli/RecordFile.h"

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
    QString text = QString::fromUtf8(file.readAll());
    if (text.isEmpty())
        return QStringList(); // like a log view whose text is all deleted: no line at all
    if (text.endsWith(u'\n'))
        text.chop(1);
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    return lines;
}

} // namespace lumeran::cli
