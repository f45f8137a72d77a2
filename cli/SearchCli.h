// lumeran-cli search: the search command with its options, the record lines on stdout.
#pragma once

#include <QStringList>

namespace lumeran::cli {

QString SearchUsage();

// The arguments after "search"; returns the exit status.
int RunSearchCli(const QStringList& arguments);

} // namespace lumeran::cli
