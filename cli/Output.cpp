#include "cli/Output.h"

namespace lumeran::cli {

void Print(FILE* stream, const QString& text)
{
    // Written by its length: a NUL inside must not end the line there.
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

int UsageError(const QString& problem, const QString& usage)
{
    Print(stderr, QStringLiteral("lumeran-cli: ") + problem + u'\n' + usage);
    return kExitUsage;
}

} // namespace lumeran::cli
