// The texts lumeran-cli reads: the record lines of rename (a file or standard input)
// and the journal of undo. Each is read by its byte order mark, else as UTF-8
// (text/TextFile.h); a text with bytes that are none in its encoding is refused whole.
#pragma once

#include <QStringList>

#include <optional>

namespace lumeran::cli {

// The text of the file at path. Nothing, with the reason on standard error, when it
// cannot be opened or holds bytes that are no text in its encoding (the first such
// line is named): the command then sends nothing.
std::optional<QString> ReadInputText(const QString& path);

// The lines of the file (standard input when the name is empty or "-"), read as
// ReadInputText reads, as the log view would hold them: CR LF, LF and CR each end a
// line; an empty file holds none.
std::optional<QStringList> ReadRecordLines(const QString& name);

} // namespace lumeran::cli
