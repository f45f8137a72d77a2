// What the fuzz targets share: fuzzer bytes read as text, cut into parts, and the
// check that stops a run when a property of a rule does not hold.
#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace lumeran::fuzz {

// The first byte chooses how the rest is read: even, as UTF-8 (what files and the
// directory give); odd, as raw UTF-16 code units (any QString, lone surrogates too).
QString FuzzText(const uint8_t* data, size_t size);

// The text cut at U+001F into exactly count parts: missing parts are empty, the last
// part keeps whatever follows.
QStringList FuzzParts(const QString& text, int count);

// Ends the process with the property's name on standard error when it does not hold;
// libFuzzer and the corpus driver both report the abort as a finding.
void Require(bool holds, const char* property);

} // namespace lumeran::fuzz
