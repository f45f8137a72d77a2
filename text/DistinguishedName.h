// Attribute values inside distinguished names: escaping a value for a new RDN,
// undoing both escape forms servers write ("\," and "\2C"), and comparing names
// the way the directory's ASCII-only case rule does.
#pragma once

#include <QString>

namespace lumeran {

// A backslash before , + " \ < > ; = and before a leading "#" or space and a
// trailing space; control characters, the line and paragraph separators (U+2028,
// U+2029) and U+FDD0, U+FDD1 in the hex form ("\0D", "\E2\80\A8"). Everything else
// as it is.
QString EscapeDnValue(const QString& value);

// The DN as one log line holds it: the characters that EscapeDnValue writes in the hex
// form, escaped with a backslash or not, in the hex form; the rest as it is. The server
// reads the same name.
QString DnForLogLine(const QString& dn);

// Both escape forms undone: "\c" gives c, "\XX" gives the byte XX, and the bytes
// are read as UTF-8 ("\C3\A9" is "é").
QString UnescapeDnValue(const QString& escaped);

// The DN's first element as written: "CN=Doe\, John" of "CN=Doe\, John,OU=x"; the whole
// name when it has no parent (without a comma it ends on).
QString FirstDnElement(const QString& dn);

// The value of the DN's first element, escapes undone: "CN=Doe\, John,OU=x" -> "Doe, John".
QString FirstRdnValue(const QString& dn);

// Two DNs the directory takes for the same name get the same key: escapes undone,
// types and values compared without case.
QString DnKey(const QString& dn);

// Equal when they have the same length and differ at most in the case of A to Z.
bool EqualIgnoringAsciiCase(const QString& a, const QString& b);

} // namespace lumeran
