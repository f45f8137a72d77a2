#include "directory/platform/ConsoleText.h"

namespace lumeran::platform {

// A terminal takes the same UTF-8 bytes as a pipe, and the streams translate nothing.
void UseBinaryStandardStreams() {}

bool WriteToConsole(FILE*, const QString&)
{
    return false;
}

} // namespace lumeran::platform
