// What the help texts say of the system the program runs on, in the interface's
// language: who it binds as, where the journals go, what stops a pass and the exit
// status it then ends with. Linux: linux/LinuxHelp.cpp; Windows: windows/WindowsHelp.cpp.
#pragma once

#include <QString>

namespace lumeran::platform {

// Who the directory sees: "the logged-on user, with their Kerberos ticket (kinit)".
QString LogonHelp();

// The journal directory as the user finds it, one indented line with its line end.
QString JournalDirectoryHelp();

// What stops a pass and the exit status it then gives: whole lines, each with its end.
QString StopHelp();

} // namespace lumeran::platform
