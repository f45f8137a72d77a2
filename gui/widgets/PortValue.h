// The number the search reads from the port field's text: trimmed, decimal or
// hexadecimal, 0 for anything that is no 32-bit number.
#pragma once

#include <QString>

namespace lumeran {

// Characters at or below U+0020 are trimmed from both ends; an empty rest is 0.
// Otherwise an optional "+" or "-", then decimal digits, or hexadecimal digits
// after "$", "x", "X", "0x" or "0X". Decimal numbers must lie in the signed 32-bit
// range; hexadecimal ones may use all 32 bits and are read as their two's
// complement pattern ("$FFFFFFFF" is -1). Anything else gives 0.
qint32 PortFieldValue(const QString& text);

} // namespace lumeran
