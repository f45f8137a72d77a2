#include "directory/RenamesInFlight.h"

#include "directory/ZeroTerminated.h"
#include "directory/platform/Platform.h"
#include "text/Fields.h"

namespace lumeran {

using namespace platform;

namespace {

constexpr HRESULT kNoSuchObject = HresultFromWin32(8240);
constexpr HRESULT kUncertain = HresultFromWin32(1460);

} // namespace

RenamesInFlight::RenamesInFlight(QString server)
    : server_(std::move(server)), stream_(objectAccess().openRenameStream())
{
}

RenamesInFlight::~RenamesInFlight() = default;

void RenamesInFlight::send(const QString& dn, const QString& newRelativeName)
{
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
    const Sent sent = std::move(sent_.front());
    sent_.pop_front();
    if (sent.decided)
        return *sent.decided;
    const HRESULT status = stream_->next();
    if (status == kSOk || status == kUncertain)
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
        read.decided = ReadObjectIdentity(server_, dn, read.identity);
    } else if (const HRESULT hr = stream_->sendRead(AdsPath(server_, dn), kIdentityAttribute); hr != kSOk) {
        read.decided = hr;
    }
    reads_.push_back(std::move(read));
}

HRESULT RenamesInFlight::nextIdentity(QString& identity)
{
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
    if (!read.decided)
        stream_->dropRead();
}

} // namespace lumeran
