#include "directory/platform/windows/TestCredentials.h"

#ifdef LUMERAN_TEST_CREDENTIAL_BIND
#define SECURITY_WIN32
#include <rpc.h>
#include <security.h>
#endif

namespace lumeran::platform::windowsos {

#ifdef LUMERAN_TEST_CREDENTIAL_BIND

namespace {

QString Variable(const char* name)
{
    return qEnvironmentVariable(name);
}

} // namespace

std::optional<QString> TestBindIdentity()
{
    const QString user = Variable("LUMERAN_TEST_BIND_USER");
    if (user.isEmpty())
        return std::nullopt;
    return Variable("LUMERAN_TEST_BIND_DOMAIN") + u'\\' + user;
}

ULONG BindWithTestIdentity(LDAP* ld)
{
    QString user = Variable("LUMERAN_TEST_BIND_USER");
    QString domain = Variable("LUMERAN_TEST_BIND_DOMAIN");
    QString password = Variable("LUMERAN_TEST_BIND_PASSWORD");
    SEC_WINNT_AUTH_IDENTITY_W identity{};
    identity.User = reinterpret_cast<unsigned short*>(user.data());
    identity.UserLength = ULONG(user.size());
    identity.Domain = reinterpret_cast<unsigned short*>(domain.data());
    identity.DomainLength = ULONG(domain.size());
    identity.Password = reinterpret_cast<unsigned short*>(password.data());
    identity.PasswordLength = ULONG(password.size());
    identity.Flags = SEC_WINNT_AUTH_IDENTITY_UNICODE;
    return ldap_bind_sW(ld, nullptr, reinterpret_cast<PWCHAR>(&identity), LDAP_AUTH_NEGOTIATE);
}

bool TestBindTrustsTheServerToSeal()
{
    return TestBindIdentity().has_value();
}

#else

std::optional<QString> TestBindIdentity()
{
    return std::nullopt;
}

ULONG BindWithTestIdentity(LDAP*)
{
    return LDAP_PARAM_ERROR;
}

bool TestBindTrustsTheServerToSeal()
{
    return false;
}

#endif

} // namespace lumeran::platform::windowsos
