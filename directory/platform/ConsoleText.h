// How the command line's text reaches the console, for each system: the standard streams
// are raw bytes, and a Windows console takes UTF-16 itself (a pipe or file takes UTF-8).
// Linux: linux/LinuxConsole.cpp; Windows: windows/WindowsConsole.cpp.
#pragma once

#include <QString>

#include <cstdio>

namespace lumeran::platform {

// No newline translation on the standard streams.
void UseBinaryStandardStreams();

// Writes the text to the stream when the stream is a console of its own; false when it is
// not (a pipe, a file, or a system whose terminal takes UTF-8 bytes) and nothing was written.
bool WriteToConsole(FILE* stream, const QString& text);

} // namespace lumeran::platform
