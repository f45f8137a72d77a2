// Attribute values as the object layer hands them out: one value as text (bytes when
// it is no UTF-8), several as a list; shared by the base reads and the search store.
#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

namespace lumeran::platform::ldapcommon {

// Keyed by lower-case name; an invalid value marks an attribute asked for by name
// that the object does not have.
using AttributeValues = QHash<QString, QVariant>;

QVariant ValueOf(QByteArrayView value);

// No value: an invalid variant; one: that value; several: a QVariantList.
QVariant ValuesOf(const QList<QByteArrayView>& values);

} // namespace lumeran::platform::ldapcommon
