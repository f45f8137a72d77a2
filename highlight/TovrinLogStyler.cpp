#include "highlight/TovrinLogStyler.h"

namespace lumeran {

namespace {

const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kNavy(0, 0, 128);
const QColor kGreen(0, 128, 0);
const QColor kGrey(128, 128, 128);
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 0);
const QColor kLime(0, 255, 0);
const QColor kTeal(0, 128, 128);
const QColor kPurple(128, 0, 128);

TElementStyle Keyword(const QString& info, const QColor& textColor, const QColor& background,
                      const QString& keyword)
{
    TElementStyle style;
    style.Info = info;
    style.Font.Color = textColor;
    style.Font.Style = TFontStyle::Bold;
    style.BGColor = background;
    style.KeyWords = QStringList{keyword};
    return style;
}

TElementStyle Symbol(const QColor& textColor, const QColor& background, const QString& symbols)
{
    TElementStyle style;
    style.StyleType = TStyleType::stSymbol;
    style.Info = QStringLiteral("LOG Symbols");
    style.Font.Color = textColor;
    style.Font.Style = TFontStyle::Bold;
    style.BGColor = background;
    style.Symbols = symbols;
    return style;
}

} // namespace

TAdvTovrinLogMemoStyler::TAdvTovrinLogMemoStyler()
{
    setVersion(QStringLiteral("1.0"));
    Description = QStringLiteral("LOG Files (LOG)");
    Filter = QStringLiteral("LOG Files (*.log)|*.log");
    DefaultExtension = QStringLiteral(".log");
    StylerName = QStringLiteral("LOG Files");
    Extensions = QStringLiteral("log");
    MultiCommentLeft = QStringLiteral("{");
    MultiCommentRight = QStringLiteral("}");
    LineComment = QStringLiteral("//");

    CommentStyle.TextColor = kNavy;
    CommentStyle.BkColor = kWhite;
    CommentStyle.Style = TFontStyle::Italic;

    NumberStyle.TextColor = kBlack;
    NumberStyle.BkColor = kWhite;
    NumberStyle.Style = TFontStyle::Bold;

    AllStyles.append(Keyword(QStringLiteral("Log OK"), kWhite, kGreen, QStringLiteral("[OK]")));
    AllStyles.append(Keyword(QStringLiteral("Log -----"), kWhite, kGrey, QStringLiteral("[-----]")));
    AllStyles.append(Keyword(QStringLiteral("Log Info"), kWhite, kBlue, QStringLiteral("[INFO]")));
    AllStyles.append(Keyword(QStringLiteral("LOG Error"), kWhite, kRed, QStringLiteral("[ERROR]")));
    AllStyles.append(Keyword(QStringLiteral("LOG Warning"), kBlack, kYellow, QStringLiteral("[WARNING]")));
    AllStyles.append(Keyword(QStringLiteral("LOG MOVING"), kBlack, kLime, QStringLiteral("[MOVING]")));

    TElementStyle quote;
    quote.StyleType = TStyleType::stBracket;
    quote.Info = QStringLiteral("Double Quote");
    quote.Font.Color = kGreen;
    quote.Font.Style = TFontStyle::Italic;
    quote.BracketStart = u'"';
    quote.BracketEnd = u'"';
    AllStyles.append(quote);

    AllStyles.append(Symbol(kTeal, kWhite, QStringLiteral("###")));
    AllStyles.append(Symbol(kPurple, kYellow, QStringLiteral(";")));
}

} // namespace lumeran
