// Letter case as the directory and the log colouring compare it: only A to Z and a to z
// change case; every other character, accented or not, stays as it is.
#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

namespace lumeran {

constexpr char16_t AsciiUpper(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c;
}

constexpr char16_t AsciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

inline QChar AsciiLower(QChar c) { return QChar(AsciiLower(c.unicode())); }

QString AsciiLowerText(QString text);

// The first position at or after from where pattern stands, A to Z matched in either
// case and every other character exactly; -1 when it stands nowhere.
qsizetype IndexOfIgnoringAsciiCase(QStringView text, QStringView pattern, qsizetype from);

} // namespace lumeran
