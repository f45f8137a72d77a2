#include "directory/platform/ldap/AttributeValues.h"

namespace lumeran::platform::ldapcommon {

QVariant ValueOf(QByteArrayView value)
{
    const QByteArray bytes = value.toByteArray();
    QString text = QString::fromUtf8(bytes);
    if (text.toUtf8() != bytes)
        return bytes;
    return text;
}

QVariant ValuesOf(const QList<QByteArrayView>& values)
{
    if (values.isEmpty())
        return {};
    if (values.size() == 1)
        return ValueOf(values.front());
    QVariantList all;
    all.reserve(values.size());
    for (QByteArrayView value : values)
        all << ValueOf(value);
    return all;
}

} // namespace lumeran::platform::ldapcommon
