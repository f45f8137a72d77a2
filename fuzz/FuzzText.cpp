/*
 * Turns fuzzer bytes into text, splits that text into a fixed number of parts, and aborts when a
 * property fails.
 */
#include "fuzz/FuzzText.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace lumeran::fuzz {

QString FuzzText(const uint8_t* data, size_t size)
{
    if (size == 0)
        return {};
    const bool utf16 = (data[0] & 1) != 0;
    const char* rest = reinterpret_cast<const char*>(data + 1);
    const size_t restSize = size - 1;
    if (!utf16)
        return QString::fromUtf8(rest, qsizetype(restSize));
    // A trailing odd byte is dropped: five bytes after the selector give two UTF-16 units.
    QString text(qsizetype(restSize / 2), Qt::Uninitialized);
    std::memcpy(text.data(), rest, size_t(text.size()) * sizeof(char16_t));
    return text;
}

QStringList FuzzParts(const QString& text, int count)
{
    QStringList parts;
    qsizetype from = 0;
    // Stops cutting at count-1 parts so the last part keeps any further separators: count 2 on
    // "a\x1fb\x1fc" gives "a" and "b\x1fc".
    while (parts.size() < count - 1) {
        const qsizetype cut = text.indexOf(u'\x1f', from);
        if (cut < 0)
            break;
        parts.append(text.mid(from, cut - from));
        from = cut + 1;
    }
    parts.append(text.mid(from));
    while (parts.size() < count)
        parts.append(QString());
    return parts;
}

void Require(bool holds, const char* property)
{
    if (holds)
        return;
    std::fprintf(stderr, "property does not hold: %s\n", property);
    std::abort();
}

} // namespace lumeran::fuzz
