#include "directory/RenamesInFlight.h"

#include "directory/ZeroTerminated.h"
#include "directory/platform/Platform.h"
#include "text/Fields.h"

#include <algorithm>

namespace lumeran {

using namespace platform;

RenamesInFlight::RenamesInFlight(QString server, int readBatch)
    : server_(std::move(server)), readBatch_(std::max(1, readBatch)), stream_(objectAccess().openRenameStream())
{
}

RenamesInFlight::~RenamesInFlight() = default;

void RenamesInFlight::send(const QString& dn, const QString& newRelativeName)
{
    // The wire carries the requests in the order they were asked for.
    flushIdentityReads();
    Sent sent;
    sent.containerPath = AdsPath(server_, GetParentDN(dn, 1));
    if (!stream_ || HoldsNul(server_) || HoldsNul(dn) || HoldsNul(newRelativeName)) {
        sent.decided = RenameDirectoryObject(server_, dn, newRelativeName);
    } else if (const HRESULT hr = stream_->send(sent.containerPath, AdsPath(server_, dn), newRelativeName);
               hr != kSOk) {
        sent.decided = hr;
    }
    sent_.push_back(std::move(sent));
}

HRESULT RenamesInFlight::next()
{
    flushIdentityReads();
    const Sent sent = std::move(sent_.front());
    sent_.pop_front();
    if (sent.decided)
        return *sent.decided;
    const HRESULT status = stream_->next();
    if (status == kSOk || IsUncertainOutcome(status))
        return status;
    // The container is not read before each rename, since the rename answers the same
    // for most failures; a container that is gone is the exception (the server answers
    // "other"), so a failed rename reads it, and its absence is the failure reported,
    // as when the container is bound first.
    std::unique_ptr<DirectoryObject> container;
    if (objectAccess().getObject(ZeroTerminated(sent.containerPath), ObjectInterface::IADsContainer, container)
        == kNoSuchObject)
        return kNoSuchObject;
    return status;
}

void RenamesInFlight::sendIdentityRead(const QString& dn)
{
    Read read;
    if (!stream_ || HoldsNul(server_) || HoldsNul(dn)) {
        flushIdentityReads();
        read.decided = ReadObjectIdentity(server_, dn, read.identity);
        reads_.push_back(std::move(read));
        return;
    }
    const QString parent = GetParentDN(dn, 1);
    if (parent != batchParent_)
        flushIdentityReads();
    batchParent_ = parent;
    read.kept = true;
    reads_.push_back(std::move(read));
    batch_ << AdsPath(server_, dn);
    if (batch_.size() >= readBatch_)
        flushIdentityReads();
}

void RenamesInFlight::flushIdentityReads()
{
    if (batch_.isEmpty())
        return;
    // The reads kept are the last ones.
    const auto first = reads_.end() - batch_.size();
    for (auto it = first; it != reads_.end(); ++it)
        it->kept = false;
    // A batch the layer will not send goes read by read, each with its own outcome.
    if (batch_.size() == 1 || stream_->sendReads(batch_, kIdentityAttribute) != kSOk) {
        for (qsizetype i = 0; i < batch_.size(); ++i) {
            if (const HRESULT hr = stream_->sendRead(batch_.at(i), kIdentityAttribute); hr != kSOk)
                first[i].decided = hr;
        }
    }
    batch_.clear();
}

HRESULT RenamesInFlight::nextIdentity(QString& identity)
{
    flushIdentityReads();
    Read read = std::move(reads_.front());
    reads_.pop_front();
    identity.clear();
    if (read.decided) {
        identity = read.identity;
        return *read.decided;
    }
    QVariant value;
    if (const HRESULT hr = stream_->nextRead(value); hr != kSOk)
        return hr;
    return IdentityOf(value, identity);
}

void RenamesInFlight::dropIdentityRead()
{
    const Read read = std::move(reads_.front());
    reads_.pop_front();
    if (read.kept)
        batch_.pop_front(); // never sent
    else if (!read.decided)
        stream_->dropRead();
}

} // namespace lumeran
