// A file's bytes read as text: what is read gives the same bytes back in its encoding,
// and a refused file names the line where its first fault is, as its lines are counted.
#include "fuzz/FuzzText.h"
#include "text/TextFile.h"

#include <QStringEncoder>

using namespace lumeran;
using lumeran::fuzz::Require;

namespace {

QByteArray Encoded(const QString& text, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return text.toUtf8();
    case TextEncoding::Utf8WithMark:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case TextEncoding::Utf16LittleEndian:
        return QByteArray("\xFF\xFE") + QByteArray(QStringEncoder(QStringEncoder::Utf16LE)(text));
    case TextEncoding::Utf16BigEndian:
        return QByteArray("\xFE\xFF") + QByteArray(QStringEncoder(QStringEncoder::Utf16BE)(text));
    }
    return {};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const DecodedText decoded = DecodeTextFile(bytes);
    if (decoded.badLine != 0) {
        Require(decoded.badLine > 0 && decoded.text.isEmpty(), "a refused file gives no text");
        return 0;
    }
    Require(Encoded(decoded.text, decoded.encoding) == bytes, "the text read gives the same bytes back");
    // A fault after the last line end is on the line after the text's last.
    if (decoded.encoding == TextEncoding::Utf8 || decoded.encoding == TextEncoding::Utf8WithMark) {
        const DecodedText faulty = DecodeTextFile(bytes + "\n\xFF");
        Require(faulty.badLine == SplitTextLines(decoded.text + u'\n').size() + 1,
                "the fault's line is counted as the lines are");
    }
    return 0;
}
