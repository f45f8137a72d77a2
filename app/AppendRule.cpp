#include "app/AppendRule.h"

#include <algorithm>

namespace lumeran {

QStringList SplitForAppend(const QString& text)
{
    QString normalised = text;
    normalised.replace(u'\t', QStringLiteral("    "));
    normalised.remove(u'\n');
    return normalised.split(u'\r');
}

int ClampProgressPosition(int position, int maximum)
{
    return std::clamp(position, 0, std::max(maximum, 0));
}

} // namespace lumeran
