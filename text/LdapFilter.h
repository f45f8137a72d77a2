// Values inside an LDAP search filter (RFC 4515).
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace lumeran {

// The value as a filter must write it: "*", "(", ")", "\" and NUL in the hex form
// ("\2a", "\28", "\29", "\5c", "\00"), every other byte as it is. value is UTF-8.
QByteArray EscapeFilterValue(QByteArrayView value);
QByteArray EscapeFilterValue(const QString& value);

} // namespace lumeran
