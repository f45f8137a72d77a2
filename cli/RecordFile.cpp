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
    // CR LF, LF and CR each end a line, as they do in the log view: a CR left inside a
    // line would let a DN swallow the next record or forge a line of its own on output.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text.split(u'\n');
}

} // namespace lumeran::cli
