// The lines the commands write into the log view, for the log view benchmarks: a
// search's record lines and a rename pass's result lines.
#pragma once

#include <QString>
#include <QStringList>

namespace lumeran::bench {

// The lines a rename pass writes: the separator, then per object an unchanged line, or
// an attempt followed by a success or a failure.
inline QStringList RenameResultLines(int count)
{
    QStringList lines{QString(112, u'#')};
    for (int i = 0; lines.size() < count; ++i) {
        const QString oldDn = QStringLiteral("CN=user%1,OU=Staff,DC=corp,DC=example,DC=com").arg(i);
        const QString newDn = QStringLiteral("CN=Doe%1 John,OU=Staff,DC=corp,DC=example,DC=com").arg(i);
        switch (i % 5) {
        case 0:
        case 1:
            lines.append(QStringLiteral("[-----] ") + oldDn);
            break;
        case 2:
        case 3:
            lines.append(QStringLiteral("[MOVING] \"%1\" -> \"%2\"").arg(oldDn, newDn));
            lines.append(QStringLiteral("[OK]     \"%1\"").arg(newDn));
            break;
        default:
            lines.append(QStringLiteral("[MOVING] \"%1\" -> \"%2\"").arg(oldDn, newDn));
            lines.append(QStringLiteral("[ERROR]  \"%1\" / Access is denied. (Code : 0x80070005)").arg(newDn));
            break;
        }
    }
    lines.resize(count);
    return lines;
}

// The record lines a search of that many users writes.
inline QStringList SearchRecordLines(int count)
{
    QStringList lines;
    lines.reserve(count);
    for (int i = 1; i <= count; ++i) {
        const QString n = QStringLiteral("%1").arg(i, 5, 10, QChar(u'0'));
        lines.append(QStringLiteral("Title %1;Given%1;Family%1;u%1;CN=user%1,OU=TovrinAdm,DC=corp,DC=example,DC=com").arg(n));
    }
    return lines;
}

} // namespace lumeran::bench
