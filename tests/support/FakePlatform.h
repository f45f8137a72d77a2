// Recording fakes of the platform groups, for checking what reaches the platform
// and for running the commands without a directory.
#pragma once

#include "directory/platform/Platform.h"

#include <QMap>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace lumeran::testing {

struct RecordedInit {
    bool hostWasNull;
    QString host;
    quint32 port;
};

class FakeLdapClient final : public platform::LdapClient {
public:
    // What the fake answers.
    bool initFails = false;
    quint32 setOptionCode = 0;
    quint32 bindCode = 0;
    quint32 searchCode = 0;
    quint32 extendedError = 0; // what getOption(kLdapOptServerExtError) answers
    QString hostName;          // what getOption(kLdapOptHostName) answers; empty: it cannot say
    bool searchDeliversResult = true;
    std::vector<std::optional<QString>> entries; // nullopt: the client gives no DN

    // What reached it.
    std::vector<RecordedInit> inits;
    std::vector<qint32> versionsSet;
    int binds = 0;
    bool bindHadNameOrPassword = false;
    quint32 bindMethod = 0;
    struct Search {
        bool baseWasNull, filterWasNull, attributesWereNull;
        QString base, filter;
        quint32 scope, attributesOnly;
    };
    std::vector<Search> searches;
    int unbinds = 0;
    int resultsFreed = 0;
    int textsAllocated = 0;
    int textsFreed = 0;

    platform::LdapSession* init(const char16_t* host, quint32 port) override;
    quint32 setOption(platform::LdapSession*, int option, const void* value) override;
    quint32 getOption(platform::LdapSession*, int option, void* value) override;
    quint32 bind(platform::LdapSession*, const char16_t* dn, const char16_t* credentials, quint32 method) override;
    quint32 searchSync(platform::LdapSession*, const char16_t* base, quint32 scope, const char16_t* filter,
                       const char16_t* const* attributes, quint32 attributesOnly, platform::LdapResult** result) override;
    platform::LdapEntry* firstEntry(platform::LdapSession*, platform::LdapResult*) override;
    platform::LdapEntry* nextEntry(platform::LdapSession*, platform::LdapEntry* entry) override;
    char16_t* getDn(platform::LdapSession*, platform::LdapEntry* entry) override;
    void memFree(char16_t* text) override;
    quint32 msgFree(platform::LdapResult*) override;
    quint32 unbind(platform::LdapSession*) override;
    quint32 mapErrorToWin32(quint32 ldapCode) override;

private:
    int session_ = 0;
    int result_ = 0;
};

// Objects by DN, each with its attribute values; everything else fails to bind.
class FakeObjectAccess final : public platform::ObjectAccess {
public:
    QMap<QString, QMap<QString, QVariant>> objects; // DN -> attribute -> value
    QMap<QString, platform::HRESULT> bindFailures;   // path -> HRESULT
    platform::HRESULT moveHereResult = 0;
    bool applyRenames = true; // a successful MoveHere renames the object in `objects`
    std::function<void()> beforeMove; // called as each MoveHere reaches the platform

    struct Bind {
        QString path;
        platform::ObjectInterface iid;
    };
    std::vector<Bind> binds;
    struct Move {
        QString containerPath, sourcePath, newName;
    };
    std::vector<Move> moves;
    QStringList gets; // "DN|attribute"
    int released = 0;

    platform::HRESULT getObject(const char16_t* path, platform::ObjectInterface iid,
                                std::unique_ptr<platform::DirectoryObject>& object) override;
};

class FakeKernel final : public platform::KernelServices {
public:
    QMap<QString, QString> environment;
    QString localeName;          // empty: the locale cannot be read
    QMap<quint32, QString> messages;
    std::vector<quint32> formatSizes;

    quint32 expandEnvironmentStrings(const char16_t* source, char16_t* destination, quint32 size) override;
    int getLocaleInfo(quint32 locale, quint32 type, char16_t* data, int size) override;
    quint32 formatMessage(quint32 flags, const void*, quint32 messageId, quint32, char16_t* buffer, quint32 size,
                          void*) override;
    QString userPrincipalName() override { return principal; }
    QString principal;
};

class FakeNetwork final : public platform::NetworkManagement {
public:
    quint32 dcStatus = 0;
    QString dcName;
    quint32 trustsStatus = 0;
    std::vector<platform::DomainTrust> trusts;

    int dcQueries = 0;
    bool lastDomainWasNull = false;
    std::vector<std::pair<bool, QString>> trustQueries; // (server was null, server)
    std::vector<quint32> trustFlags;

    quint32 netGetDcName(const char16_t* server, const char16_t* domain, QString& name) override;
    quint32 dsEnumerateDomainTrusts(const char16_t* server, quint32 flags,
                                    std::vector<platform::DomainTrust>& domains) override;
};

} // namespace lumeran::testing
