// lumeran-cli undo: a rename pass undone from its journal (or saved log), its result
// lines on stdout as they come.
#pragma once

#include <QStringList>

namespace lumeran::cli {

QString UndoUsage();

// The arguments after "undo"; returns the exit status.
int RunUndoCli(const QStringList& arguments);

} // namespace lumeran::cli
