#include "text/AsciiCase.h"

namespace lumeran {

QString AsciiLowerText(QString text)
{
    for (QChar& c : text)
        c = AsciiLower(c);
    return text;
}

qsizetype IndexOfIgnoringAsciiCase(QStringView text, QStringView pattern, qsizetype from)
{
    for (qsizetype at = from; at + pattern.size() <= text.size(); ++at) {
        qsizetype i = 0;
        while (i < pattern.size() && AsciiLower(text[at + i].unicode()) == AsciiLower(pattern[i].unicode()))
            ++i;
        if (i == pattern.size())
            return at;
    }
    return -1;
}

} // namespace lumeran
