#include "commands/UndoCommand.h"

#include "commands/ProgressSteps.h"
#include "commands/RenameJournal.h"
#include "commands/RenamePipeline.h"
#include "commands/ResultLines.h"
#include "directory/ObjectAccess.h"
#include "text/DistinguishedName.h"
#include "text/Fields.h"

#include <algorithm>
#include <optional>

namespace lumeran {

namespace {

// Our words: the directory's own "no such object" would not say that the object was
// only looked for, and left alone.
const QString kGoneMessage = QStringLiteral(
    "the object is under neither name: renamed or deleted since the pass, left as it is");
const QString kReplacedMessage = QStringLiteral(
    "another object is under the new name now: the one the pass renamed was moved or renamed since, left as it is");
// HRESULT_FROM_WIN32(ERROR_INVALID_DATA): the line itself is refused.
constexpr HRESULT kRefusedLine = HRESULT(0x8007000Du);

// Why no rename pass could have written this rename; empty when one could have: it
// renames an object whose DN starts with "CN=" to another CN in the same container.
QString WhyNoPassWroteIt(const JournalRename& rename, bool recordsIdentities)
{
    const QString cn = QStringLiteral("CN=");
    if (!rename.oldDn.startsWith(cn) || !rename.newDn.startsWith(cn))
        return QStringLiteral("a pass renames only names that start with CN=, nothing done");
    if (GetParentDN(rename.oldDn, 1) != GetParentDN(rename.newDn, 1))
        return QStringLiteral("the two names are in different containers, and a pass never moves an object, nothing done");
    if (EqualIgnoringAsciiCase(FirstRdnValue(rename.oldDn), FirstRdnValue(rename.newDn)))
        return QStringLiteral("the two names are the same, and a pass renames only a name that changes, nothing done");
    if (recordsIdentities && rename.identity.isEmpty() && rename.outcome != JournalRename::Outcome::Error)
        return QStringLiteral("the journal holds no identity for this object, so the pass did not rename it, nothing done");
    return {};
}

enum class Verdict { RenameBack, AlreadyBack, Refused };

} // namespace

PassSummary RunUndoCommand(const QString& server, const ParsedJournal& journal, LogLines& log,
                           ProgressIndicator& progress, const UndoOptions& options)
{
    using Tally = RenamePipeline::Tally;
    PassSummary summary;
    // Every rename the journal holds, last first: one whose outcome is not [OK] may have
    // been made all the same (the answer never came), so each is looked up.
    const QList<JournalRename> undone(journal.renames.crbegin(), journal.renames.crend());
    progress.setMaximum(int(undone.size()));
    ResetProgress(progress);
    PassRecord* record = options.dryRun ? nullptr : options.record;
    RenamePipeline pipeline(server, log, record, options.inFlight, summary);
    qsizetype i = 0;
    try {
        pipeline.decided(-1, {SeparatorLine()}, Tally::Uncounted);
        for (; i < undone.size(); ++i) {
            if (options.pump)
                options.pump->pump();
            if (options.stopRequested && options.stopRequested()) {
                const int firstDropped = pipeline.stop();
                summary.stopped = true;
                summary.notAttempted = int(undone.size() - (firstDropped >= 0 ? firstDropped : i));
                break;
            }
            AdvanceProgress(progress);
            const JournalRename& rename = undone.at(i);
            const int index = int(i);
            // A pass that keeps identities sends no rename before its object's identity
            // is kept: one failed without it was never sent.
            if (journal.recordsIdentities && rename.identity.isEmpty()
                && rename.outcome == JournalRename::Outcome::Error) {
                pipeline.decided(index, {}, Tally::Skipped);
                continue;
            }
            if (const QString why = WhyNoPassWroteIt(rename, journal.recordsIdentities); !why.isEmpty()) {
                pipeline.decided(index, {ErrorLine(rename.oldDn, why, kRefusedLine)}, Tally::Failed);
                continue;
            }
            // The look-ups wait for the renames in flight that touch these names.
            pipeline.settle({rename.newDn, rename.oldDn});
            // Whoever the journal names, only that object is renamed back.
            const bool knownObject = !rename.identity.isEmpty() && rename.identity != kNoIdentity;
            const auto sameObject = [&](const QString& identity) { return !knownObject || identity == rename.identity; };
            QString atNew;
            HRESULT readNew = ReadObjectIdentity(server, rename.newDn, atNew);
            if (readNew == kEAdsPropertyNotFound && !knownObject)
                readNew = 0; // a directory without identities

            std::optional<HRESULT> failure;
            QString message;
            Verdict verdict = Verdict::Refused;
            if (readNew == 0 && !sameObject(atNew)) {
                // Another object holds the new name (a rename refused for that clash,
                // or one made since): the object the pass renamed may still be under
                // its old name.
                QString atOld;
                if (ReadObjectIdentity(server, rename.oldDn, atOld) == 0 && sameObject(atOld)) {
                    verdict = Verdict::AlreadyBack;
                } else {
                    failure = kNoSuchObject;
                    message = kReplacedMessage;
                }
            } else if (readNew == 0) {
                verdict = Verdict::RenameBack;
                // Without an identity, an outcome other than [OK] may be a rename never
                // made onto a name another object holds: the object still under its old
                // name says so.
                if (!knownObject && rename.outcome != JournalRename::Outcome::Ok) {
                    QString atOld;
                    if (const HRESULT readOld = ReadObjectIdentity(server, rename.oldDn, atOld);
                        readOld == 0 || readOld == kEAdsPropertyNotFound)
                        verdict = Verdict::AlreadyBack;
                    else if (readOld != kNoSuchObject)
                        failure = readOld;
                }
            } else if (readNew == kNoSuchObject) {
                QString atOld;
                HRESULT readOld = ReadObjectIdentity(server, rename.oldDn, atOld);
                if (readOld == kEAdsPropertyNotFound && !knownObject)
                    readOld = 0;
                if (readOld == 0 && sameObject(atOld))
                    verdict = Verdict::AlreadyBack;
                else if (readOld == 0 || readOld == kNoSuchObject) {
                    failure = kNoSuchObject;
                    message = kGoneMessage;
                } else {
                    failure = readOld;
                }
            } else {
                failure = readNew;
            }

            if (failure) {
                summary.ticketRefused = summary.ticketRefused || TicketRefused(*failure);
                // Our messages tell of the new name, where the object was looked for.
                pipeline.decided(index,
                                 {message.isEmpty() ? ErrorLine(rename.oldDn, *failure)
                                                    : ErrorLine(rename.newDn, message, *failure)},
                                 Tally::Failed);
                continue;
            }
            if (verdict == Verdict::AlreadyBack) {
                pipeline.decided(index, {UnchangedLine(rename.oldDn)}, Tally::Unchanged);
                continue;
            }
            if (options.dryRun)
                pipeline.decided(index, {MovingLine(rename.newDn, rename.oldDn)}, Tally::Renamed);
            else
                pipeline.rename(index, rename.newDn, rename.oldDn, FirstDnElement(rename.oldDn), atNew);
        }
        if (!summary.stopped)
            pipeline.finish();
    } catch (const JournalError& error) {
        // A journal that could not be created: no rename was sent.
        if (record && !record->opened())
            throw;
        summary.journalError = QString::fromUtf8(error.what());
        const int firstDropped = pipeline.firstDropped();
        summary.notAttempted = int(undone.size() - (firstDropped >= 0 ? firstDropped : std::min(i + 1, undone.size())));
    }
    ResetProgress(progress);
    return summary;
}

} // namespace lumeran
