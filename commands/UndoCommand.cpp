#include "commands/UndoCommand.h"

#include "commands/PassSkeleton.h"
#include "commands/RenamePipeline.h"
#include "commands/ResultLines.h"
#include "directory/ObjectAccess.h"
#include "text/DistinguishedName.h"
#include "text/Fields.h"

#include <QCoreApplication>

#include <algorithm>
#include <optional>

namespace lumeran {

namespace {

// Our words: the directory's own "no such object" would not say that the object was
// only looked for, and left alone. In the interface language: a journal's reader goes by
// the code alone.
QString GoneMessage()
{
    return QCoreApplication::translate(
        "UndoCommand", "the object is under neither name: renamed or deleted since the pass, left as it is");
}

QString ReplacedMessage()
{
    return QCoreApplication::translate("UndoCommand",
                                       "another object is under the new name now: the one the pass renamed was moved "
                                       "or renamed since, left as it is");
}

// HRESULT_FROM_WIN32(ERROR_INVALID_DATA): the line itself is refused.
constexpr HRESULT kRefusedLine = HRESULT(0x8007000Du);

// Why no rename pass could have written this rename; empty when one could have: it
// renames an object whose DN starts with "CN=" to another CN in the same container.
QString WhyNoPassWroteIt(const JournalRename& rename, bool recordsIdentities)
{
    const QString cn = QStringLiteral("CN=");
    if (!rename.oldDn.startsWith(cn) || !rename.newDn.startsWith(cn))
        return QCoreApplication::translate("UndoCommand", "a pass renames only names that start with CN=, nothing done");
    if (GetParentDN(rename.oldDn, 1) != GetParentDN(rename.newDn, 1))
        return QCoreApplication::translate(
            "UndoCommand", "the two names are in different containers, and a pass never moves an object, nothing done");
    if (EqualIgnoringAsciiCase(FirstRdnValue(rename.oldDn), FirstRdnValue(rename.newDn)))
        return QCoreApplication::translate(
            "UndoCommand", "the two names are the same, and a pass renames only a name that changes, nothing done");
    if (recordsIdentities && rename.identity.isEmpty())
        return QCoreApplication::translate(
            "UndoCommand", "the journal holds no identity for this object, so the pass did not rename it, nothing done");
    return {};
}

// What undo does with one rename, from what is under its new name now and, where that
// does not settle it, under its old name (reads: the new name's, then the old name's).
RenamePipeline::Verdict Judge(const JournalRename& rename, const QList<RenamePipeline::Read>& reads, bool dryRun,
                              PassSummary& summary)
{
    // Whoever the journal names, only that object is renamed back.
    const bool knownObject = !rename.identity.isEmpty() && rename.identity != kNoIdentity;
    const auto sameObject = [&](const QString& identity) { return !knownObject || identity == rename.identity; };
    RenamePipeline::Read atNew = reads.at(0);
    // A directory without identities.
    if (!knownObject && atNew.status == kEAdsPropertyNotFound)
        atNew.status = 0;

    const bool notOk = rename.outcome != JournalRename::Outcome::Ok;
    const bool oldNameTells = atNew.status == kNoSuchObject
        || (atNew.status == 0 && (!sameObject(atNew.identity) || (!knownObject && notOk)));
    if (oldNameTells && reads.size() < 2)
        return RenamePipeline::ReadAlso{rename.oldDn};
    RenamePipeline::Read atOld = oldNameTells ? reads.at(1) : RenamePipeline::Read{};
    std::optional<HRESULT> failure;
    QString message;
    bool alreadyBack = false;
    if (atNew.status == 0 && !sameObject(atNew.identity)) {
        // Another object holds the new name (a rename refused for that clash, or one
        // made since): the object the pass renamed may still be under its old name.
        if (atOld.status == 0 && sameObject(atOld.identity)) {
            alreadyBack = true;
        } else {
            failure = kNoSuchObject;
            message = ReplacedMessage();
        }
    } else if (atNew.status == 0) {
        // Without an identity, an outcome other than [OK] may be a rename never made onto
        // a name another object holds: the object still under its old name says so.
        if (!knownObject && notOk) {
            if (atOld.status == 0 || atOld.status == kEAdsPropertyNotFound)
                alreadyBack = true;
            else if (atOld.status != kNoSuchObject)
                failure = atOld.status;
        }
    } else if (atNew.status == kNoSuchObject) {
        if (!knownObject && atOld.status == kEAdsPropertyNotFound)
            atOld.status = 0;
        if (atOld.status == 0 && sameObject(atOld.identity))
            alreadyBack = true;
        else if (atOld.status == 0 || atOld.status == kNoSuchObject) {
            failure = kNoSuchObject;
            message = GoneMessage();
        } else {
            failure = atOld.status;
        }
    } else {
        failure = atNew.status;
    }

    using DecidedLines = RenamePipeline::DecidedLines;
    if (failure) {
        summary.ticketRefused = summary.ticketRefused || TicketRefused(*failure);
        // Our messages tell of the new name, where the object was looked for.
        return DecidedLines{{message.isEmpty() ? ErrorLine(rename.oldDn, *failure)
                                               : ErrorLine(rename.newDn, message, *failure)},
                            Tally::Failed};
    }
    if (alreadyBack)
        return DecidedLines{{UnchangedLine(rename.oldDn)}, Tally::Unchanged};
    if (dryRun)
        return DecidedLines{{MovingLine(rename.newDn, rename.oldDn)}, Tally::Renamed};
    return RenamePipeline::SendRename{atNew.identity};
}

} // namespace

PassSummary RunUndoCommand(const QString& server, const ParsedJournal& journal, LogLines& log,
                           ProgressIndicator& progress, const UndoOptions& options)
{
    // Every rename the journal holds, last first: one that may have been made (its [OK],
    // an uncertain outcome, or none) is looked up; one the server refused was not made.
    const QList<JournalRename> undone(journal.renames.crbegin(), journal.renames.crend());
    PassWalk walk;
    walk.server = server;
    walk.items = int(undone.size());
    walk.notAttemptedFrom = [&](int first) { return walk.items - first; };
    walk.decide = [&](RenamePipeline& pipeline, int index, PassSummary& summary) {
        const JournalRename& rename = undone.at(index);
        // A definite failure (refused, or never sent) changed nothing: nothing to undo.
        if (rename.outcome == JournalRename::Outcome::Error) {
            pipeline.decided(index, {}, Tally::Skipped);
            return;
        }
        if (const QString why = WhyNoPassWroteIt(rename, journal.recordsIdentities); !why.isEmpty()) {
            pipeline.decided(index, {ErrorLine(rename.oldDn, why, kRefusedLine)}, Tally::Failed);
            return;
        }
        // Looked up once the renames before it that touch its names are answered.
        pipeline.lookUp(index, rename.newDn, rename.oldDn, FirstDnElement(rename.oldDn), {rename.newDn},
                        [&summary, rename, dryRun = options.dryRun](const QList<RenamePipeline::Read>& reads) {
                            return Judge(rename, reads, dryRun, summary);
                        });
    };
    return RunPass(walk, log, progress, options);
}

} // namespace lumeran
