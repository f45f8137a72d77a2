#include "tests/support/FakePlatform.h"

#include <algorithm>

namespace lumeran::testing {

using namespace platform;

namespace {

QString Text(const char16_t* text)
{
    return text ? QString::fromUtf16(text) : QString();
}

// Handles are small numbers dressed as pointers; entries count from 1.
template <class Handle>
Handle* AsHandle(qintptr value)
{
    return reinterpret_cast<Handle*>(value);
}

} // namespace

LdapSession* FakeLdapClient::init(const char16_t* host, quint32 port)
{
    inits.push_back({host == nullptr, Text(host), port});
    return initFails ? nullptr : AsHandle<LdapSession>(++session_);
}

quint32 FakeLdapClient::setOption(LdapSession*, int option, const void* value)
{
    if (option == kLdapOptProtocolVersion)
        versionsSet.push_back(*static_cast<const qint32*>(value));
    return setOptionCode;
}

quint32 FakeLdapClient::getOption(LdapSession*, int option, void* value)
{
    if (option == kLdapOptHostName && !hostName.isEmpty()) {
        auto copy = std::make_unique<char16_t[]>(size_t(hostName.size()) + 1);
        std::copy_n(hostName.utf16(), hostName.size() + 1, copy.get());
        ++textsAllocated;
        *static_cast<char16_t**>(value) = copy.release();
        return 0;
    }
    if (option != kLdapOptServerExtError)
        return kLdapParamError;
    *static_cast<quint32*>(value) = extendedError;
    return 0;
}

quint32 FakeLdapClient::bind(LdapSession*, const char16_t* dn, const char16_t* credentials, quint32 method)
{
    ++binds;
    bindHadNameOrPassword = bindHadNameOrPassword || dn || credentials;
    bindMethod = method;
    return bindCode;
}

quint32 FakeLdapClient::searchSync(LdapSession*, const char16_t* base, quint32 scope, const char16_t* filter,
                                   const char16_t* const* attributes, quint32 attributesOnly, LdapResult** result)
{
    searches.push_back({base == nullptr, filter == nullptr, attributes == nullptr, Text(base), Text(filter), scope,
                        attributesOnly});
    *result = searchDeliversResult ? AsHandle<LdapResult>(++result_) : nullptr;
    return searchCode;
}

LdapEntry* FakeLdapClient::firstEntry(LdapSession*, LdapResult*)
{
    return entries.empty() ? nullptr : AsHandle<LdapEntry>(1);
}

LdapEntry* FakeLdapClient::nextEntry(LdapSession*, LdapEntry* entry)
{
    const auto next = reinterpret_cast<qintptr>(entry) + 1;
    return next <= qintptr(entries.size()) ? AsHandle<LdapEntry>(next) : nullptr;
}

char16_t* FakeLdapClient::getDn(LdapSession*, LdapEntry* entry)
{
    const std::optional<QString>& dn = entries.at(size_t(reinterpret_cast<qintptr>(entry) - 1));
    if (!dn)
        return nullptr;
    auto copy = std::make_unique<char16_t[]>(size_t(dn->size()) + 1);
    std::copy_n(dn->utf16(), dn->size() + 1, copy.get());
    ++textsAllocated;
    return copy.release();
}

void FakeLdapClient::memFree(char16_t* text)
{
    std::unique_ptr<char16_t[]> released(text);
    ++textsFreed;
}

quint32 FakeLdapClient::msgFree(LdapResult*)
{
    ++resultsFreed;
    return 0;
}

quint32 FakeLdapClient::unbind(LdapSession*)
{
    ++unbinds;
    return 0;
}

quint32 FakeLdapClient::mapErrorToWin32(quint32 ldapCode)
{
    // Enough of the table for the commands' messages: the rest maps to the generic error.
    switch (ldapCode) {
    case 0:
        return 0;
    case 0x20:
        return 8240;
    case 0x31:
        return 1326;
    case 0x51:
        return 8250;
    case 0x52:
        return 8251;
    default:
        return 8341;
    }
}

namespace {

QString DnOfPath(const QString& path)
{
    const qsizetype slash = path.indexOf(u'/', 7);
    return slash < 0 ? QString() : path.mid(slash + 1);
}

class FakeObject final : public DirectoryObject {
public:
    FakeObject(FakeObjectAccess& owner, QString dn)
        : owner_(owner), dn_(std::move(dn))
    {
    }
    ~FakeObject() override { ++owner_.released; }

    HRESULT get(const QString& attribute, QVariant& value) override
    {
        owner_.gets << dn_ + u'|' + attribute;
        value = owner_.objects.value(dn_).value(attribute);
        return value.isValid() ? 0 : HRESULT(0x8000500Du);
    }

    HRESULT moveHere(const QString& sourcePath, const QString& newName, std::unique_ptr<DirectoryObject>& moved) override
    {
        if (owner_.beforeMove)
            owner_.beforeMove();
        owner_.moves.push_back({QStringLiteral("LDAP:///") + dn_, sourcePath, newName});
        if (owner_.moveHereResult < 0)
            return owner_.moveHereResult;
        const QString source = DnOfPath(sourcePath);
        const QString target = newName + u',' + dn_;
        if (owner_.applyRenames && owner_.objects.contains(source))
            owner_.objects.insert(target, owner_.objects.take(source));
        moved = std::make_unique<FakeObject>(owner_, target);
        return owner_.moveHereResult;
    }

private:
    FakeObjectAccess& owner_;
    QString dn_;
};

} // namespace

HRESULT FakeObjectAccess::getObject(const char16_t* path, ObjectInterface iid, std::unique_ptr<DirectoryObject>& object)
{
    const QString text = Text(path);
    binds.push_back({text, iid});
    if (bindFailures.contains(text))
        return bindFailures.value(text);
    const QString dn = DnOfPath(text);
    if (iid == ObjectInterface::IADs && !objects.contains(dn))
        return HRESULT(0x80072030u);
    object = std::make_unique<FakeObject>(*this, dn);
    return 0;
}

quint32 FakeKernel::expandEnvironmentStrings(const char16_t* source, char16_t* destination, quint32 size)
{
    QString expanded = Text(source);
    for (auto it = environment.cbegin(); it != environment.cend(); ++it)
        expanded.replace(u'%' + it.key() + u'%', it.value());
    const quint32 needed = quint32(expanded.size()) + 1;
    if (destination && size >= needed)
        std::copy_n(expanded.utf16(), needed, destination);
    return needed;
}

int FakeKernel::getLocaleInfo(quint32 locale, quint32 type, char16_t* data, int size)
{
    // Only the one item of the user's default locale that the program reads is known.
    if (localeName.isEmpty() || locale != platform::kLocaleUserDefault || type != platform::kLocaleSAbbrevLangName)
        return 0;
    const int needed = int(localeName.size()) + 1;
    if (size == 0)
        return needed;
    std::copy_n(localeName.utf16(), std::min(needed, size), data);
    return needed;
}

quint32 FakeKernel::formatMessage(quint32, const void*, quint32 messageId, quint32, char16_t* buffer, quint32 size,
                                  void*)
{
    formatSizes.push_back(size);
    if (!messages.contains(messageId))
        return 0;
    const QString text = messages.value(messageId);
    const quint32 n = std::min<quint32>(quint32(text.size()), size);
    std::copy_n(text.utf16(), n, buffer);
    return n;
}

quint32 FakeNetwork::netGetDcName(const char16_t*, const char16_t* domain, QString& name)
{
    ++dcQueries;
    lastDomainWasNull = domain == nullptr;
    name = dcStatus == 0 ? dcName : QString();
    return dcStatus;
}

quint32 FakeNetwork::dsEnumerateDomainTrusts(const char16_t* server, quint32 flags, std::vector<DomainTrust>& domains)
{
    trustQueries.emplace_back(server == nullptr, Text(server));
    trustFlags.push_back(flags);
    domains = trustsStatus == 0 ? trusts : std::vector<DomainTrust>{};
    return trustsStatus;
}

} // namespace lumeran::testing
