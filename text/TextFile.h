// The text of a file as the tools of either system write it: read by its byte order
// mark (UTF-8, UTF-16 little or big endian), else as UTF-8; and the lines of a text.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace lumeran {

enum class TextEncoding { Utf8, Utf8WithMark, Utf16LittleEndian, Utf16BigEndian };

struct DecodedText {
    TextEncoding encoding = TextEncoding::Utf8;
    QString text; // without the byte order mark; empty when badLine is set
    // The line (from 1, as SplitTextLines counts them) of the first bytes that are no
    // text in the file's encoding; 0 when every byte is. A file in another code page
    // (Windows' "ANSI") is refused here rather than read with replacement characters.
    qsizetype badLine = 0;
};

DecodedText DecodeTextFile(QByteArrayView bytes);

// CR LF, CR and LF each end a line; a last line without an end counts, an empty text
// or a text that ends with a line end adds no empty line.
QStringList SplitTextLines(QStringView text);

} // namespace lumeran
