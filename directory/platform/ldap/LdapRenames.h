// Renames in flight on the kept connection, over either LDAP library: each sent without
// waiting (LdapWire::sendRename), its answer taken in the order sent; and base reads in
// flight beside them (LdapWire::sendSearch), answered in the order sent.
#pragma once

#include "directory/platform/ldap/LdapObjects.h"

#include <QElapsedTimer>

#include <deque>

namespace lumeran::platform::ldapcommon {

class LdapRenames final : public RenameStream {
public:
    explicit LdapRenames(LdapObjects::Shared& layer);
    HRESULT send(const QString& containerPath, const QString& sourcePath, const QString& newName) override;
    HRESULT next() override;
    HRESULT sendRead(const QString& path, const QString& attribute) override;
    HRESULT nextRead(QVariant& value) override;
    void dropRead() override;

private:
    struct InFlight {
        QByteArray uri;
        quint64 connection; // ConnectionPool::keptConnection when it was sent
        int messageId;
    };
    struct ReadInFlight {
        InFlight sent;
        QString dn;
        QByteArray attribute;
    };

    LdapObjects::Shared& layer_;
    std::deque<InFlight> inFlight_;
    std::deque<ReadInFlight> reads_;
    QElapsedTimer lastAnswer_; // on the connection of the renames sent last
};

} // namespace lumeran::platform::ldapcommon
