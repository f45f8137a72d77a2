/*
 * Reads the port field's text as a signed 32-bit number. It trims the text, takes an optional
 * sign, picks the base from a prefix, and adds up the digits in 64 bits, checking a limit after
 * each digit. Any text it cannot read gives 0. The sign is applied to the unsigned bit pattern, so
 * hexadecimal values wrap into negative numbers.
 */
#include "gui/widgets/PortValue.h"

#include "text/Characters.h"

#include <limits>

namespace lumeran {

qint32 PortFieldValue(const QString& text)
{
    const QString trimmed = TrimControlAndSpace(text);
    const QStringView digits(trimmed);
    if (digits.isEmpty())
        return 0;

    qsizetype i = 0;
    bool negative = false;
    if (digits.at(i) == u'+' || digits.at(i) == u'-') {
        negative = digits.at(i) == u'-';
        ++i;
    }

    int base = 10;
    const QStringView rest = digits.sliced(i);
    if (rest.startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        i += 2;
    } else if (rest.startsWith(u'$') || rest.startsWith(u'x', Qt::CaseInsensitive)) {
        base = 16;
        i += 1;
    }
    // A sign or a prefix with no digits after it, such as "-" or "$", gives 0.
    if (i >= digits.size())
        return 0;

    // Decimal: the magnitude may reach 2^31 only for a negative number.
    // Hexadecimal: any 32-bit pattern.
    const quint64 limit = base == 16 ? std::numeric_limits<quint32>::max()
                                     : quint64(std::numeric_limits<qint32>::max()) + (negative ? 1 : 0);
    quint64 magnitude = 0;
    for (; i < digits.size(); ++i) {
        const int d = HexDigitValue(digits.at(i));
        if (d < 0 || d >= base)
            return 0;
        magnitude = magnitude * base + quint64(d);
        // Checking after every digit keeps the 64-bit sum small, because it never exceeds 2^32 - 1
        // before the next multiplication.
        if (magnitude > limit)
            return 0;
    }
    const quint32 pattern = quint32(magnitude);
    // Example: "-2147483648" reaches 2^31, which is allowed only because it is negative, and 0u -
    // 0x80000000 gives INT_MIN. "$FFFFFFFF" and "-$1" both give -1.
    return qint32(negative ? 0u - pattern : pattern);
}

} // namespace lumeran
