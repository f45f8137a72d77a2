// How text appended to the log view becomes lines.
#pragma once

#include <QStringList>

namespace lumeran {

// Tabs become four spaces, line feeds vanish, each carriage return starts a further
// line; always at least one line (an empty text gives one empty line).
QStringList SplitForAppend(const QString& text);

} // namespace lumeran
