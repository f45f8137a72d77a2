#include "commands/AppendRule.h"

#include <algorithm>

namespace lumeran {

QStringList SplitForAppend(const QString& text)
{
    // Most texts are one line already: kept as they are, shared rather than copied, they
    // do not cost a long log a second copy of every line.
    const bool oneLineAsItIs = std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == u'\t' || c == u'\n' || c == u'\r';
    });
    if (oneLineAsItIs)
        return {text};
    QString normalised = text;
    normalised.replace(u'\t', QStringLiteral("    "));
    normalised.remove(u'\n');
    return normalised.split(u'\r');
}

} // namespace lumeran
