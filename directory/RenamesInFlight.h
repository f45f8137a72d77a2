// Renames on one server with several in flight: each is sent at once and its status
// taken later, in the order sent, with the same statuses RenameDirectoryObject gives;
// and reads of objects' identities beside them, likewise (ReadObjectIdentity). Reads of
// one container's objects go together, up to a batch, in one request; a batch goes when
// it is full, when a read of another container comes, and before anything else is sent
// or waited for.
#pragma once

#include "directory/ObjectAccess.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <memory>
#include <optional>

namespace lumeran {

class RenamesInFlight {
public:
    // readBatch: identity reads that may go in one request (1: each in its own).
    RenamesInFlight(QString server, int readBatch);
    ~RenamesInFlight();
    RenamesInFlight(const RenamesInFlight&) = delete;
    RenamesInFlight& operator=(const RenamesInFlight&) = delete;

    // Sends the rename of dn to newRelativeName (the whole "CN=..." element).
    void send(const QString& dn, const QString& newRelativeName);
    // Renames sent whose status has not been taken.
    int count() const { return int(sent_.size()); }
    // Waits for the status of the oldest rename sent. One never answered is uncertain.
    HRESULT next();

    // Sends a read of the identity of the object under dn, or keeps it for the batch.
    void sendIdentityRead(const QString& dn);
    // Waits for the oldest identity read sent: as ReadObjectIdentity gives it.
    HRESULT nextIdentity(QString& identity);
    // Waits for the oldest identity read sent and drops it, sending nothing more.
    void dropIdentityRead();

private:
    struct Sent {
        std::optional<HRESULT> decided; // known without the server's answer
        QString containerPath;
    };
    struct Read {
        std::optional<HRESULT> decided;
        QString identity; // when decided
        bool kept = false; // waits in the batch, not sent yet
    };

    // Sends the reads kept for the batch.
    void flushIdentityReads();

    QString server_;
    const int readBatch_;
    QStringList batch_; // paths of the reads kept, oldest first
    QString batchParent_; // their container
    std::unique_ptr<platform::RenameStream> stream_; // null: one rename or read at a time
    std::deque<Sent> sent_;
    std::deque<Read> reads_;
};

} // namespace lumeran
