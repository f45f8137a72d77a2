// Directory objects by path over libldap: binding a path is a base read of the
// object on the pooled connection (for reading, of the attributes readers ask for),
// Get serves the values of that read, MoveHere is an LDAP modify-DN into this container.
#pragma once

#include "directory/platform/ObjectLayer.h"

namespace lumeran::platform::linuxos {

class ConnectionPool;
class KerberosIdentity;

// Reads and renames go through the platform's kept connections as its current identity.
class OpenLdapObjects final : public ObjectAccess {
public:
    OpenLdapObjects(ConnectionPool& pool, KerberosIdentity& identity);
    HRESULT getObject(const char16_t* path, ObjectInterface iid, std::unique_ptr<DirectoryObject>& object) override;

private:
    ConnectionPool& pool_;
    KerberosIdentity& identity_;
};

// Splits "LDAP://server/DN"; false when the text is no such path.
bool ParseAdsPath(const QString& path, QString& server, QString& dn);

} // namespace lumeran::platform::linuxos
