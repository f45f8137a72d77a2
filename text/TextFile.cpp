#include "text/TextFile.h"

#include <utility>

namespace lumeran {

namespace {

bool InRange(QByteArrayView bytes, qsizetype at, quint8 low, quint8 high)
{
    if (at >= bytes.size())
        return false;
    const quint8 byte = quint8(bytes[at]);
    return byte >= low && byte <= high;
}

// The length of the well-formed UTF-8 sequence at `at`, or 0 (overlong forms,
// surrogates and values beyond U+10FFFF are not well formed).
qsizetype Utf8SequenceAt(QByteArrayView bytes, qsizetype at)
{
    const quint8 lead = quint8(bytes[at]);
    quint8 low = 0x80, high = 0xBF;
    qsizetype length = 0;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else
        return 0;
    if (!InRange(bytes, at + 1, low, high))
        return 0;
    for (qsizetype i = 2; i < length; ++i) {
        if (!InRange(bytes, at + i, 0x80, 0xBF))
            return 0;
    }
    return length;
}

// Where the first byte that is not well-formed UTF-8 is, or -1.
qsizetype FirstBadUtf8Byte(QByteArrayView bytes)
{
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype length = Utf8SequenceAt(bytes, at);
        if (length == 0)
            return at;
        at += length;
    }
    return -1;
}

// Where the first code unit that is not well-formed UTF-16 is (a lone surrogate), or -1.
qsizetype FirstBadUtf16Unit(QStringView units)
{
    for (qsizetype at = 0; at < units.size(); ++at) {
        const QChar unit = units[at];
        if (unit.isHighSurrogate() && at + 1 < units.size() && units[at + 1].isLowSurrogate())
            ++at;
        else if (unit.isSurrogate())
            return at;
    }
    return -1;
}

// The line that the text after `before` starts on.
qsizetype LineAfter(QStringView before)
{
    qsizetype line = 1;
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (before[i] == u'\n' && (i == 0 || before[i - 1] != u'\r'))
            ++line;
        else if (before[i] == u'\r')
            ++line;
    }
    return line;
}

DecodedText DecodeUtf8(QByteArrayView bytes, TextEncoding encoding)
{
    DecodedText decoded;
    decoded.encoding = encoding;
    if (const qsizetype bad = FirstBadUtf8Byte(bytes); bad >= 0)
        decoded.badLine = LineAfter(QString::fromUtf8(bytes.first(bad)));
    else
        decoded.text = QString::fromUtf8(bytes);
    return decoded;
}

DecodedText DecodeUtf16(QByteArrayView bytes, TextEncoding encoding)
{
    DecodedText decoded;
    decoded.encoding = encoding;
    QString units(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < units.size(); ++i) {
        const quint8 first = quint8(bytes[2 * i]), second = quint8(bytes[2 * i + 1]);
        units[i] = QChar(encoding == TextEncoding::Utf16LittleEndian ? char16_t(first | second << 8)
                                                                     : char16_t(first << 8 | second));
    }
    qsizetype bad = FirstBadUtf16Unit(units);
    // An odd byte at the end is half a code unit.
    if (bad < 0 && bytes.size() % 2 != 0)
        bad = units.size();
    if (bad >= 0)
        decoded.badLine = LineAfter(QStringView(units).first(bad));
    else
        decoded.text = std::move(units);
    return decoded;
}

} // namespace

DecodedText DecodeTextFile(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return DecodeUtf8(bytes.sliced(3), TextEncoding::Utf8WithMark);
    if (bytes.startsWith("\xFF\xFE"))
        return DecodeUtf16(bytes.sliced(2), TextEncoding::Utf16LittleEndian);
    if (bytes.startsWith("\xFE\xFF"))
        return DecodeUtf16(bytes.sliced(2), TextEncoding::Utf16BigEndian);
    return DecodeUtf8(bytes, TextEncoding::Utf8);
}

QStringList SplitTextLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines << text.mid(start, i - start).toString();
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines << text.mid(start).toString();
    return lines;
}

} // namespace lumeran
