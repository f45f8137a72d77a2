#include "commands/AppendRule.h"

namespace lumeran {

QStringList SplitForAppend(const QString& text)
{
    QString normalised = text;
    normalised.replace(u'\t', QStringLiteral("    "));
    normalised.remove(u'\n');
    return normalised.split(u'\r');
}

} // namespace lumeran
