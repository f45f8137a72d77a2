#include "commands/RenameStep.h"

#include "commands/JournalParser.h"
#include "commands/ResultLines.h"
#include "directory/ObjectAccess.h"

namespace lumeran {

void SendRename(const QString& server, const RenameStep& step, const KeepIdentity& keepIdentity, LogLines& log,
                PassSummary& summary, bool& attempted)
{
    attempted = false;
    HRESULT unread = 0;
    if (keepIdentity) {
        QString identity = step.identity;
        if (identity.isEmpty())
            unread = ReadObjectIdentity(server, step.oldDn, identity);
        // A directory that gives its objects no identity (not Active Directory) is
        // renamed all the same; its undo goes by the names alone.
        if (unread == kEAdsPropertyNotFound) {
            unread = 0;
            identity = kNoIdentity;
        }
        if (unread == 0)
            keepIdentity(step.oldDn, identity);
    }
    log.append(MovingLine(step.oldDn, step.newDn));
    attempted = true;
    const HRESULT status = unread != 0 ? unread : RenameDirectoryObject(server, step.oldDn, step.newRelativeName);
    ++(status == 0 ? summary.renamed : summary.failed);
    summary.ticketRefused = summary.ticketRefused || TicketRefused(status);
    log.append(status == 0 ? OkLine(step.newDn) : ErrorLine(step.newDn, status));
}

} // namespace lumeran
