/*
 * Help texts for the Linux build, each passed through QCoreApplication::translate under the
 * "SystemHelp" context: who the program binds as, where the journal is kept, and how a signal ends
 * a pass.
 */
#include "directory/platform/SystemHelp.h"

#include <QCoreApplication>

namespace lumeran::platform {

QString LogonHelp()
{
    return QCoreApplication::translate("SystemHelp", "the logged-on user, with their Kerberos ticket (kinit)");
}

QString JournalDirectoryHelp()
{
    return QCoreApplication::translate("SystemHelp",
                                       "  $XDG_STATE_HOME/lumeran/journal (else ~/.local/state/lumeran/journal)\n");
}

QString StopHelp()
{
    return QCoreApplication::translate(
        "SystemHelp",
        "SIGINT or SIGTERM stops the pass: nothing more is sent, the renames in flight are answered\n"
        "and written, and the exit status is 130 (SIGINT) or 143 (SIGTERM).\n");
}

} // namespace lumeran::platform
