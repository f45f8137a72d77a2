// How text appended to the log view becomes lines, and how the progress position is kept in range.
#pragma once

#include <QStringList>

namespace lumeran {

// Tabs become four spaces, line feeds vanish, each carriage return starts a further
// line; always at least one line (an empty text gives one empty line).
QStringList SplitForAppend(const QString& text);

// p, or 0 when p is negative, or the maximum when p is above it.
int ClampProgressPosition(int position, int maximum);

} // namespace lumeran
