#include "text/DistinguishedName.h"

#include "text/AsciiCase.h"
#include "text/Characters.h"
#include "text/Fields.h"

#include <QStringDecoder>
#include <QStringList>

#include <algorithm>

namespace lumeran {

namespace {

// Characters a log line cannot hold as they are: a line break would split the result line
// (and the journal's copy of it, which undo reads), a tab is shown as spaces, a NUL ends
// a zero-terminated text, and the log view shows U+2028, U+2029 and its own block marks
// U+FDD0 and U+FDD1 as spaces. In the hex form the DN stays one line and names the same
// value.
bool WrittenInHex(QChar c)
{
    return c.unicode() < 0x20 || c == u'\u2028' || c == u'\u2029' || c == u'\uFDD0' || c == u'\uFDD1';
}

void AppendInHex(QString& escaped, QChar c)
{
    for (const char byte : QString(c).toUtf8())
        escaped += u'\\' + QString::number(uchar(byte), 16).toUpper().rightJustified(2, u'0');
}

} // namespace

QString EscapeDnValue(const QString& value)
{
    static const QString special = QStringLiteral(",+\"\\<>;=");
    QString escaped;
    escaped.reserve(value.size() + 8);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (WrittenInHex(c)) {
            AppendInHex(escaped, c);
            continue;
        }
        const bool leading = i == 0 && (c == u'#' || c == u' ');
        const bool trailing = i == value.size() - 1 && c == u' ';
        if (special.contains(c) || leading || trailing)
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

QString DnForLogLine(const QString& dn)
{
    // Names as servers and record lines give them hold none: the same text, not a copy.
    if (std::none_of(dn.cbegin(), dn.cend(), WrittenInHex))
        return dn;
    QString line;
    line.reserve(dn.size());
    for (qsizetype i = 0; i < dn.size(); ++i) {
        const QChar c = dn.at(i);
        if (c == u'\\' && i + 1 < dn.size()) {
            // "\c" and the hex form of c name the same character.
            const QChar next = dn.at(++i);
            if (WrittenInHex(next)) {
                AppendInHex(line, next);
            } else {
                line += c;
                line += next;
            }
        } else if (WrittenInHex(c)) {
            AppendInHex(line, c);
        } else {
            line += c;
        }
    }
    return line;
}

QString UnescapeDnValue(const QString& escaped)
{
    QString value;
    value.reserve(escaped.size());
    // Bytes of consecutive "\XX" escapes, read as UTF-8 together: one character may take
    // several. U+FEFF is a character of the value like any other, not a byte order mark.
    QByteArray bytes;
    const auto flushBytes = [&] {
        if (bytes.isEmpty())
            return;
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        value += utf8.decode(bytes);
        bytes.clear();
    };
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        const QChar c = escaped.at(i);
        if (c != u'\\' || i + 1 >= escaped.size()) {
            flushBytes();
            value += c; // kept as UTF-16, so both halves of a surrogate pair stay together
            continue;
        }
        const int high = HexDigitValue(escaped.at(i + 1));
        const int low = i + 2 < escaped.size() ? HexDigitValue(escaped.at(i + 2)) : -1;
        if (high >= 0 && low >= 0) {
            bytes += char(high * 16 + low);
            i += 2;
        } else {
            flushBytes();
            value += escaped.at(i + 1);
            i += 1;
        }
    }
    flushBytes();
    return value;
}

QString FirstDnElement(const QString& dn)
{
    const QString parent = GetParentDN(dn, 1);
    const qsizetype elementLength = parent.isEmpty() && !dn.endsWith(u',') ? dn.size() : dn.size() - parent.size() - 1;
    return dn.left(elementLength);
}

QString FirstRdnValue(const QString& dn)
{
    const QString element = FirstDnElement(dn);
    const qsizetype equals = element.indexOf(u'=');
    return UnescapeDnValue(element.mid(equals + 1));
}

bool EqualIgnoringAsciiCase(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (AsciiUpper(a.at(i).unicode()) != AsciiUpper(b.at(i).unicode()))
            return false;
    }
    return true;
}

QString DnKey(const QString& dn)
{
    QStringList elements;
    QString rest = dn;
    while (!rest.isEmpty()) {
        const QString element = FirstDnElement(rest);
        const qsizetype equals = element.indexOf(u'=');
        elements << element.left(equals).trimmed().toCaseFolded() + u'='
                        + UnescapeDnValue(element.mid(equals + 1)).toCaseFolded();
        rest = GetParentDN(rest, 1);
    }
    return elements.join(u',');
}

} // namespace lumeran
