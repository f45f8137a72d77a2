// The user record line (title;first name;last name;user ID;DN) and the CN formula
// that computes a new common name from such a line.
#pragma once

#include <QString>

namespace lumeran {

// Field numbers of the user record line.
enum RecordField { FieldTitle = 1, FieldFirstName = 2, FieldLastName = 3, FieldUserId = 4, FieldDN = 5 };

// The five values joined by ";", nothing quoted. In the first four each ";", carriage
// return, line feed and NUL becomes a space; the DN is written as DnForLogLine gives it,
// so that the line read back names the object it was found for.
QString BuildUserRecordLine(const QString& title, const QString& firstName, const QString& lastName,
                            const QString& userId, const QString& dn);

// The new common name (no "CN=") for the record line: the ten placeholders replaced
// in their fixed order, letters matched without case, then trimmed of every character
// at or below U+0020 at both ends. Empty means there is no new name.
QString ExpandCNFormula(const QString& formula, const QString& line);

} // namespace lumeran
