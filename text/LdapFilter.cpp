#include "text/LdapFilter.h"

namespace lumeran {

QByteArray EscapeFilterValue(QByteArrayView value)
{
    QByteArray escaped;
    escaped.reserve(value.size());
    for (const char c : value) {
        if (c == '*' || c == '(' || c == ')' || c == '\\' || c == '\0')
            escaped += '\\' + QByteArray(1, c).toHex();
        else
            escaped += c;
    }
    return escaped;
}

QByteArray EscapeFilterValue(const QString& value)
{
    return EscapeFilterValue(QByteArrayView(value.toUtf8()));
}

} // namespace lumeran
