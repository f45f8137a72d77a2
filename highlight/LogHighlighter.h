// Colours a QTextDocument with a styler through the log tokenizer. Each block keeps what
// its line leaves open as its block state, so an edit re-colours the lines below only
// as far as that state changes, and drawing never rescans the text from the top.
#pragma once

#include "highlight/LogTokenizer.h"
#include "highlight/MemoStyler.h"

#include <QList>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

namespace lumeran {

// Blue underlined text on white: how the log view draws URL pieces.
TCharStyle DefaultUrlStyle();

// The character format of a style; a background of clNone sets no background.
QTextCharFormat CharFormatFor(const TCharStyle& style);
QTextCharFormat CharFormatFor(const TElementStyle& style);

class LogHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    LogHighlighter(const TAdvCustomMemoStyler& styler, const TCharStyle& urlStyle, QTextDocument* document);

protected:
    void highlightBlock(const QString& text) override;

private:
    const QTextCharFormat& formatOf(RunStyle style) const;

    LogTokenizer tokenizer_;
    QTextCharFormat comment_;
    QTextCharFormat number_;
    QTextCharFormat url_;
    QTextCharFormat plain_;
    QList<QTextCharFormat> elements_;
    QList<StyledRun> runs_;
};

} // namespace lumeran
