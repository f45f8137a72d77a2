// The record lines lumeran-cli rename reads, from a file or standard input.
#pragma once

#include <QStringList>

#include <optional>

namespace lumeran::cli {

// The lines of the file (standard input when the name is empty or "-") as the log
// view would hold them: CR LF, LF and CR each end a line; an empty file holds none.
// Nothing when it cannot be opened.
std::optional<QStringList> ReadRecordLines(const QString& name);

} // namespace lumeran::cli
