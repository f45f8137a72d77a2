/*
 * Tells a dry run whether a rename would fail with a missing source or a taken target. It probes
 * the directory and overlays the outcomes of renames it has already predicted to go through. The
 * first probe that fails with any other status is kept, and prediction stops from then on.
 */
#include "commands/ClashPredictor.h"

#include "commands/ResultLines.h"
#include "text/DistinguishedName.h"
#include "text/Fields.h"

namespace lumeran {

ClashPredictor::ClashPredictor(QString server)
    : server_(std::move(server))
{
}

std::optional<bool> ClashPredictor::exists(const QString& dn)
{
    // A name an earlier predicted rename took or freed answers without asking the server.
    if (const auto known = changed_.constFind(DnKey(dn)); known != changed_.cend())
        return *known;
    const HRESULT status = ProbeDirectoryObject(server_, dn);
    if (status == 0)
        return true;
    if (status == kNoSuchObject)
        return false;
    // Any status other than success or no-such-object marks the server as unreachable for the rest
    // of the run.
    unreachable_ = status;
    return std::nullopt;
}

std::optional<HRESULT> ClashPredictor::predict(const QString& oldDn, const QString& newDn)
{
    if (unreachable_)
        return std::nullopt;
    const std::optional<bool> source = exists(oldDn);
    if (!source)
        return std::nullopt;
    if (!*source)
        return kNoSuchObject;
    const std::optional<bool> target = exists(newDn);
    if (!target)
        return std::nullopt;
    if (*target)
        return kObjectAlreadyExists;
    // Only a rename predicted to succeed changes what later look-ups see: the old name is freed
    // and the new one taken.
    changed_.insert(DnKey(oldDn), false);
    changed_.insert(DnKey(newDn), true);
    return std::nullopt;
}

} // namespace lumeran
