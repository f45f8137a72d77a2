// Renames in flight on the kept connection, over either LDAP library: each sent without
// waiting (LdapWire::sendRename), its answer taken in the order sent; and reads in flight
// beside them (LdapWire::sendSearch), answered in the order sent: one object's as a base
// read, several of one container's by one search of the container.
#pragma once

#include "directory/platform/ldap/LdapObjects.h"
#include "directory/platform/ldap/LdapWire.h"

#include <QElapsedTimer>
#include <QHash>

#include <deque>
#include <memory>

namespace lumeran::platform::ldapcommon {

class LdapRenames final : public RenameStream {
public:
    explicit LdapRenames(LdapObjects::Shared& layer);
    HRESULT send(const QString& containerPath, const QString& sourcePath, const QString& newName) override;
    HRESULT next() override;
    HRESULT sendRead(const QString& path, const QString& attribute) override;
    HRESULT sendReads(const QStringList& paths, const QString& attribute) override;
    HRESULT nextRead(QVariant& value) override;
    void dropRead() override;

private:
    struct InFlight {
        QByteArray uri;
        quint64 connection; // ConnectionPool::keptConnection when it was sent
        int messageId;
    };
    // One search sent for one read or several.
    struct ReadRequest {
        enum class State { Sent, Answered, OutOfTime, Lost };
        InFlight sent;
        QByteArray attribute;
        bool ofOne = false;         // a base read of one object
        State state = State::Sent;
        quint32 code = 0;           // when answered: the read's, or the search's
        QVariant ownValue;          // a base read's, when answered
        QHash<QString, QVariant> found; // a search's: DnKey of each object given -> its value
        int untaken = 0;            // reads of it neither answered nor dropped
    };
    struct ReadInFlight {
        std::shared_ptr<ReadRequest> request;
        QString dn;
    };

    HRESULT sendReadRequest(const QByteArray& uri, const WireSearch& search, const QByteArray& attribute,
                            const QStringList& dns);
    void collect(ReadRequest& request);

    LdapObjects::Shared& layer_;
    std::deque<InFlight> inFlight_;
    std::deque<ReadInFlight> reads_;
    QElapsedTimer lastAnswer_; // on the connection of the renames sent last
    // Why each connection a rename or read found unanswered on was given up: out of time
    // (kNoAnswerInTime) or lost (kConnectionLost). The renames still in flight on it will
    // never be answered, for the same reason.
    QHash<quint64, HRESULT> unanswered_;
};

} // namespace lumeran::platform::ldapcommon
