// Renames in flight on the kept connection, over either LDAP library: each sent without
// waiting (LdapWire::sendRename), its answer taken in the order sent.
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

private:
    struct InFlight {
        QByteArray uri;
        quint64 connection; // ConnectionPool::keptConnection when it was sent
        int messageId;
    };

    LdapObjects::Shared& layer_;
    std::deque<InFlight> inFlight_;
    QElapsedTimer lastAnswer_; // on the connection of the renames sent last
};

} // namespace lumeran::platform::ldapcommon
