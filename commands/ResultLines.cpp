#include "commands/ResultLines.h"

namespace lumeran {

QString SeparatorLine()
{
    return QString(112, u'#');
}

QString UnchangedLine(const QString& dn)
{
    return kUnchangedPrefix + dn;
}

QString MovingLine(const QString& oldDn, const QString& newDn)
{
    return QStringLiteral("[MOVING] \"%1\" -> \"%2\"").arg(oldDn, newDn);
}

QString OkLine(const QString& newDn)
{
    return QStringLiteral("[OK]     \"%1\"").arg(newDn);
}

QString ErrorLine(const QString& newDn, const QString& message, HRESULT status)
{
    return QStringLiteral("[ERROR]  \"%1\" / %2 (Code : 0x%3)")
        .arg(newDn, message, QString::number(quint32(status), 16).toUpper().rightJustified(8, u'0'));
}

QString ErrorLine(const QString& newDn, HRESULT status)
{
    return ErrorLine(newDn, GetSystemMessage(quint32(status)), status);
}

} // namespace lumeran
