/*
 * Builds each result line of a pass or undo from fixed prefixes and DnForLogLine, and reads the
 * status back out of an [ERROR] line. StatusText is the one formatter of a status. It is used both
 * to write the code and to check it on reading, so a line parses only when writing its status
 * again gives the same text.
 */
#include "commands/ResultLines.h"

#include "text/DistinguishedName.h"

namespace lumeran {

namespace {

const QString kCodeOpening = QStringLiteral("(Code : 0x");

QString StatusText(HRESULT status)
{
    // Eight upper-case hex digits, zero-padded: a status of 0x5 gives "00000005".
    return QString::number(quint32(status), 16).toUpper().rightJustified(8, u'0');
}

} // namespace

QString SeparatorLine()
{
    return QString(112, u'#');
}

QString UnchangedLine(const QString& dn)
{
    return kUnchangedPrefix + DnForLogLine(dn);
}

QString MovingLine(const QString& oldDn, const QString& newDn)
{
    return QStringLiteral("[MOVING] \"%1\" -> \"%2\"").arg(DnForLogLine(oldDn), DnForLogLine(newDn));
}

QString OkLine(const QString& newDn)
{
    return QStringLiteral("[OK]     \"%1\"").arg(DnForLogLine(newDn));
}

QString ErrorLine(const QString& newDn, const QString& message, HRESULT status)
{
    return QStringLiteral("[ERROR]  \"%1\" / %2 ").arg(DnForLogLine(newDn), message) + kCodeOpening + StatusText(status) + u')';
}

QString ErrorLine(const QString& newDn, HRESULT status)
{
    return ErrorLine(newDn, GetSystemMessage(quint32(status)), status);
}

std::optional<HRESULT> ErrorLineStatus(QStringView line)
{
    constexpr qsizetype kDigits = 8;
    // The tail is the opening, eight digits and ")". A line shorter than that, or whose tail
    // starts with anything else, carries no status.
    const qsizetype size = kCodeOpening.size() + kDigits + 1;
    if (line.size() < size || !line.endsWith(u')') || !line.sliced(line.size() - size).startsWith(kCodeOpening))
        return std::nullopt;
    const QStringView digits = line.sliced(line.size() - kDigits - 1, kDigits);
    bool ok = false;
    const quint32 status = digits.toUInt(&ok, 16);
    // As ErrorLine writes it: upper-case digits, so one text stands for one status.
    if (!ok || digits != StatusText(HRESULT(status)))
        return std::nullopt;
    return HRESULT(status);
}

} // namespace lumeran
