#include "cli/RecordFile.h"

#include "cli/Output.h"
#include "text/TextFile.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace lumeran::cli {

namespace {

// The file's text; shown names it in the messages.
std::optional<QString> Decoded(QFile& file, bool opened, const QString& shown)
{
    if (!opened) {
        Print(stderr, QCoreApplication::translate("lumeran-cli", "lumeran-cli: cannot read %1\n").arg(shown));
        return std::nullopt;
    }
    DecodedText decoded = DecodeTextFile(file.readAll());
    if (decoded.badLine == 0)
        return std::move(decoded.text);
    // A replacement character in place of the bytes would reach the directory as part
    // of a name: the whole file is refused before anything is sent.
    const QString line = QString::number(decoded.badLine);
    if (decoded.encoding == TextEncoding::Utf8)
        Print(stderr, QCoreApplication::translate("lumeran-cli",
                                                  "lumeran-cli: %1, line %2: not UTF-8 text, nothing sent\n"
                                                  "lumeran-cli: save a file in another code page (such as Windows' "
                                                  "ANSI one) as UTF-8 or as Unicode (UTF-16) first\n")
                          .arg(shown, line));
    else
        Print(stderr, QCoreApplication::translate("lumeran-cli", "lumeran-cli: %1, line %2: not the %3 text its byte "
                                                                 "order mark announces, nothing sent\n")
                          .arg(shown, line,
                               decoded.encoding == TextEncoding::Utf8WithMark ? QStringLiteral("UTF-8")
                                                                              : QStringLiteral("UTF-16")));
    return std::nullopt;
}

} // namespace

std::optional<QString> ReadInputText(const QString& path)
{
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    return Decoded(file, opened, path);
}

std::optional<QStringList> ReadRecordLines(const QString& name)
{
    std::optional<QString> text;
    if (name.isEmpty() || name == QStringLiteral("-")) {
        QFile file;
        const bool opened = file.open(stdin, QIODevice::ReadOnly);
        text = Decoded(file, opened, QCoreApplication::translate("lumeran-cli", "standard input"));
    } else {
        text = ReadInputText(name);
    }
    if (!text)
        return std::nullopt;
    // CR LF, LF and CR each end a line, as they do in the log view and in a journal: a CR
    // left inside a line would let a DN swallow the next record or forge a line of its own.
    return SplitTextLines(*text);
}

} // namespace lumeran::cli
