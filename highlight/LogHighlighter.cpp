#include "highlight/LogHighlighter.h"

#include <QFont>

namespace lumeran {

namespace {

QTextCharFormat FormatFrom(const QColor& text, const QColor& background, TFontStyles style)
{
    QTextCharFormat format;
    format.setForeground(text);
    if (background.isValid())
        format.setBackground(background);
    if (style.testFlag(TFontStyle::Bold))
        format.setFontWeight(QFont::Bold);
    if (style.testFlag(TFontStyle::Italic))
        format.setFontItalic(true);
    if (style.testFlag(TFontStyle::Underline))
        format.setFontUnderline(true);
    if (style.testFlag(TFontStyle::StrikeOut))
        format.setFontStrikeOut(true);
    return format;
}

} // namespace

TCharStyle DefaultUrlStyle()
{
    TCharStyle style;
    style.TextColor = QColor(0, 0, 255);
    style.BkColor = QColor(255, 255, 255);
    style.Style = TFontStyle::Underline;
    return style;
}

QTextCharFormat CharFormatFor(const TCharStyle& style)
{
    return FormatFrom(style.TextColor, style.BkColor, style.Style);
}

QTextCharFormat CharFormatFor(const TElementStyle& style)
{
    return FormatFrom(style.Font.Color, style.BGColor, style.Font.Style);
}

LogHighlighter::LogHighlighter(const TAdvCustomMemoStyler& styler, const TCharStyle& urlStyle,
                               QTextDocument* document)
    : QSyntaxHighlighter(static_cast<QObject*>(nullptr))
    , tokenizer_(styler)
    , comment_(CharFormatFor(styler.CommentStyle))
    , number_(CharFormatFor(styler.NumberStyle))
    , url_(CharFormatFor(urlStyle))
{
    elements_.reserve(styler.AllStyles.size());
    for (const TElementStyle& style : styler.AllStyles)
        elements_.append(CharFormatFor(style));
    setDocument(document);
}

const QTextCharFormat& LogHighlighter::formatOf(RunStyle style) const
{
    switch (style.kind) {
    case RunStyle::Comment:
        return comment_;
    case RunStyle::Number:
        return number_;
    case RunStyle::Url:
        return url_;
    case RunStyle::Element:
        return elements_.at(style.element);
    case RunStyle::Plain:
        break;
    }
    return plain_;
}

void LogHighlighter::highlightBlock(const QString& text)
{
    runs_.clear();
    const CarriedState end =
        tokenizer_.tokenize(text, CarriedState::fromBlockState(previousBlockState()), runs_);
    for (const StyledRun& run : std::as_const(runs_)) {
        // Plain text keeps the view's own font and colours.
        if (run.style.kind != RunStyle::Plain)
            setFormat(run.start, run.length, formatOf(run.style));
    }
    setCurrentBlockState(end.toBlockState());
}

} // namespace lumeran
