#include "cli/Output.h"

namespace lumeran::cli {

void Print(FILE* stream, const QString& text)
{
    std::fputs(text.toUtf8().constData(), stream);
}

int UsageError(const QString& problem, const QString& usage)
{
    Print(stderr, QStringLiteral("lumeran-cli: ") + problem + u'\n' + usage);
    return kExitUsage;
}

} // namespace lumeran::cli
