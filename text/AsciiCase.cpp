#include "text/AsciiCase.h"

namespace lumeran {

QString AsciiLowerText(QString text)
{
    for (QChar& c : text)
        c = AsciiLower(c);
    return text;
}

} // namespace lumeran
