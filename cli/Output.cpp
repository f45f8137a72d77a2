#include "cli/Output.h"

#include "directory/platform/ConsoleText.h"

namespace lumeran::cli {

void UseBinaryStandardStreams()
{
    platform::UseBinaryStandardStreams();
}

void Print(FILE* stream, const QString& text)
{
    if (platform::WriteToConsole(stream, text))
        return;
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
