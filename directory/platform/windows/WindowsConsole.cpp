#include "directory/platform/ConsoleText.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

namespace lumeran::platform {

void UseBinaryStandardStreams()
{
    for (FILE* stream : {stdin, stdout, stderr})
        _setmode(_fileno(stream), _O_BINARY);
}

bool WriteToConsole(FILE* stream, const QString& text)
{
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    if (!GetConsoleMode(handle, &mode))
        return false;
    std::fflush(stream);
    DWORD written = 0;
    WriteConsoleW(handle, text.utf16(), DWORD(text.size()), &written, nullptr);
    return true;
}

} // namespace lumeran::platform
