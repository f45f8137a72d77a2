// Delimited fields and distinguished-name parents: the small text operations the
// record line and the rename rest on. Pure functions, positions counted from 1.
#pragma once

#include <QString>

namespace lumeran {

// 0 for an empty text, otherwise the number of separators plus one.
int CountFields(const QString& text, QChar separator);

// The index-th field (1 = first). A text without any separator is its own field
// for every index; no escaping or quoting is known.
QString GetField(const QString& text, QChar separator, int index);

int CountRecordFields(const QString& text);
QString GetRecordField(const QString& text, int index);

// The text after the count-th comma that is not escaped by a backslash, as written;
// count <= 0 or an empty name gives the name unchanged, too few commas give "".
QString GetParentDN(const QString& dn, int count);

} // namespace lumeran
