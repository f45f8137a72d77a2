// The data a highlighting styler is made of: character styles, element styles and the
// styler's descriptive texts and delimiters. Nothing here colours text by itself; the
// log tokenizer reads these values.
#pragma once

#include <QChar>
#include <QColor>
#include <QFlags>
#include <QList>
#include <QString>
#include <QStringList>

namespace lumeran {

enum class TFontStyle {
    Bold = 0x1,
    Italic = 0x2,
    Underline = 0x4,
    StrikeOut = 0x8,
};
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFontStyles)

// An invalid colour stands for "no colour": the view's own background shows.
inline const QColor clNone;

struct TCharStyle {
    QColor TextColor = Qt::black;
    QColor BkColor = Qt::white;
    TFontStyles Style;
};

enum class TStyleType { stKeyword, stBracket, stSymbol, stComment };

// Only the colour and the style set of a font are used; the view's font applies.
struct TElementFont {
    QColor Color = Qt::black;
    TFontStyles Style;
};

struct TElementStyle {
    TStyleType StyleType = TStyleType::stKeyword;
    QString Info;
    TElementFont Font;
    QColor BGColor = Qt::white;
    QStringList KeyWords;
    QChar BracketStart;
    QChar BracketEnd;
    QString Symbols;
    QString CommentLeft;
    QString CommentRight;
};

// The common part of every styler. A styler is built once and never changed afterwards.
class TAdvCustomMemoStyler {
public:
    TAdvCustomMemoStyler() = default;
    virtual ~TAdvCustomMemoStyler() = default;
    TAdvCustomMemoStyler(const TAdvCustomMemoStyler&) = delete;
    TAdvCustomMemoStyler& operator=(const TAdvCustomMemoStyler&) = delete;

    const QString& Version() const { return version_; }

    QString Description;
    QString Filter;
    QString DefaultExtension;
    QString StylerName;
    QString Extensions;
    QString MultiCommentLeft;
    QString MultiCommentRight;
    QString LineComment;
    TCharStyle CommentStyle;
    TCharStyle NumberStyle;
    // Earlier entries win where two could apply.
    QList<TElementStyle> AllStyles;

protected:
    void setVersion(const QString& version) { version_ = version; }

private:
    QString version_;
};

} // namespace lumeran
