#include "directory/platform/SystemHelp.h"

#include <QCoreApplication>

namespace lumeran::platform {

QString LogonHelp()
{
    return QCoreApplication::translate("SystemHelp", "the logged-on Windows user (no name or password is asked for)");
}

QString JournalDirectoryHelp()
{
    return QStringLiteral("  %LOCALAPPDATA%\\Lumeran\\journal\n");
}

// Ctrl+C and Ctrl+Break reach the program as SIGINT (cli/StopSignalsWindows.cpp). A
// closed console's handler waits for the pass to end, then Windows ends the process
// with its own status.
QString StopHelp()
{
    return QCoreApplication::translate(
        "SystemHelp",
        "Ctrl+C or Ctrl+Break stops the pass: nothing more is sent, the renames in flight are\n"
        "answered and written, and the exit status is 130. Closing the console window stops it\n"
        "the same way; Windows then ends the program (status 0xC000013A) once they are written.\n");
}

} // namespace lumeran::platform
