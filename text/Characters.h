// Character rules shared by the text rules and the window's fields.
#pragma once

#include <QString>

namespace lumeran {

// The value of a hexadecimal digit (either case), or -1.
int HexDigitValue(QChar c);

// The text without the characters at or below U+0020 at either end (spaces and
// control characters); those inside stay.
QString TrimControlAndSpace(const QString& text);

} // namespace lumeran
