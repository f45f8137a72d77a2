// lumeran-cli rename: the rename command over record lines read from a file or stdin,
// its result lines on stdout as they come.
#pragma once

#include <QStringList>

namespace lumeran::cli {

QString RenameUsage();

// The arguments after "rename"; returns the exit status.
int RunRenameCli(const QStringList& arguments);

} // namespace lumeran::cli
