#include "directory/platform/ldap/AskedAttributes.h"

namespace lumeran::platform::ldapcommon {

QByteArrayList AskedAttributes::forRead() const
{
    return names_.isEmpty() ? QByteArrayList{QByteArrayLiteral("*")} : names_;
}

void AskedAttributes::add(const QString& lowerName)
{
    const QByteArray name = lowerName.toUtf8();
    if (names_.contains(name))
        return;
    if (names_.size() >= kMostNames)
        names_.removeFirst();
    names_.append(name);
}

} // namespace lumeran::platform::ldapcommon
