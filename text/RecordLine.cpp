#include "text/RecordLine.h"

#include "text/AsciiCase.h"
#include "text/Characters.h"
#include "text/DistinguishedName.h"
#include "text/Fields.h"

#include <array>
#include <initializer_list>

namespace lumeran {

namespace {

struct Placeholder {
    const char16_t* name;
    RecordField field;
};

// The order matters: later rows also expand what earlier rows inserted.
constexpr std::array<Placeholder, 10> kPlaceholders{{
    {u"%USER_ID%", FieldUserId},
    {u"%USER_FIRST_NAME%", FieldFirstName},
    {u"%USER_NAME%", FieldLastName},
    {u"%USER_LAST_NAME%", FieldLastName},
    {u"%USER_TITLE%", FieldTitle},
    {u"%ID%", FieldUserId},
    {u"%FIRST_NAME%", FieldFirstName},
    {u"%NAME%", FieldLastName},
    {u"%LAST_NAME%", FieldLastName},
    {u"%TITLE%", FieldTitle},
}};

// Every occurrence, left to right without overlap; the inserted value is not searched again.
// Only A to Z match without case, as everywhere in the program: Unicode folding would let
// "%U\u017FER_ID%" (a long s) stand for "%USER_ID%".
QString ReplaceAllIgnoringCase(const QString& text, const QString& pattern, const QString& value)
{
    QString result;
    qsizetype from = 0;
    for (qsizetype at; (at = IndexOfIgnoringAsciiCase(text, pattern, from)) >= 0; from = at + pattern.size()) {
        result += QStringView(text).mid(from, at - from);
        result += value;
    }
    result += QStringView(text).mid(from);
    return result;
}

// A ";" would shift the fields when the line is read back, a line break would split
// it and a NUL would end it where text is handed on zero-terminated: any of them could
// make another object's text stand where the DN is read. Appended with its ";".
void AppendRecordValue(QString& line, const QString& value)
{
    for (const QChar c : value)
        line += (c == u';' || c == u'\r' || c == u'\n' || c == u'\0') ? QChar(u' ') : c;
    line += u';';
}

} // namespace

QString BuildUserRecordLine(const QString& title, const QString& firstName, const QString& lastName,
                            const QString& userId, const QString& dn)
{
    QString line;
    line.reserve(title.size() + firstName.size() + lastName.size() + userId.size() + dn.size() + 4);
    for (const QString* value : {&title, &firstName, &lastName, &userId})
        AppendRecordValue(line, *value);
    line += DnForLogLine(dn);
    return line;
}

QString ExpandCNFormula(const QString& formula, const QString& line)
{
    std::array<QString, 5> fields;
    for (int f = FieldTitle; f <= FieldUserId; ++f)
        fields[f] = GetRecordField(line, f);

    QString result = formula;
    for (const Placeholder& p : kPlaceholders)
        result = ReplaceAllIgnoringCase(result, QString::fromUtf16(p.name), fields[p.field]);
    return TrimControlAndSpace(result);
}

} // namespace lumeran
