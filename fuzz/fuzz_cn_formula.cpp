// The CN formula: a formula and a record line, expanded and compared with the rule written
// the plainest way (each placeholder in turn, ASCII case only, one position at a time).
#include "fuzz/FuzzText.h"
#include "text/AsciiCase.h"
#include "text/Characters.h"
#include "text/Fields.h"
#include "text/RecordLine.h"

#include <array>

using namespace lumeran;
using lumeran::fuzz::Require;

namespace {

struct Row {
    QString name;
    int field;
};

bool MatchesAt(const QString& text, qsizetype at, const QString& name)
{
    if (text.size() - at < name.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (AsciiUpper(text.at(at + i).unicode()) != name.at(i).unicode())
            return false;
    }
    return true;
}

// Every occurrence of the name, left to right, replaced by the value. Names start with
// "%", so only the positions of a "%" can start one; the text between is copied whole.
QString ReplacedPlainly(const QString& text, const QString& name, const QString& value)
{
    QString out;
    qsizetype copied = 0;
    for (qsizetype at = text.indexOf(u'%'); at >= 0;) {
        if (!MatchesAt(text, at, name)) {
            at = text.indexOf(u'%', at + 1);
            continue;
        }
        out += QStringView(text).mid(copied, at - copied);
        out += value;
        copied = at + name.size();
        at = text.indexOf(u'%', copied);
    }
    if (copied == 0)
        return text;
    out += QStringView(text).mid(copied);
    return out;
}

QString PlainExpansion(const QString& formula, const QString& line)
{
    const std::array<Row, 10> rows{{
        {QStringLiteral("%USER_ID%"), 4}, {QStringLiteral("%USER_FIRST_NAME%"), 2},
        {QStringLiteral("%USER_NAME%"), 3}, {QStringLiteral("%USER_LAST_NAME%"), 3},
        {QStringLiteral("%USER_TITLE%"), 1}, {QStringLiteral("%ID%"), 4},
        {QStringLiteral("%FIRST_NAME%"), 2}, {QStringLiteral("%NAME%"), 3},
        {QStringLiteral("%LAST_NAME%"), 3}, {QStringLiteral("%TITLE%"), 1},
    }};
    QString text = formula;
    for (const Row& row : rows)
        text = ReplacedPlainly(text, row.name, GetRecordField(line, row.field));
    return TrimControlAndSpace(text);
}

// Longer texts only slow the search: a title full of "%ID%" under a formula full of
// "%TITLE%" grows the expansion by the product of the lengths.
constexpr qsizetype kLongestPart = 512;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList parts = lumeran::fuzz::FuzzParts(lumeran::fuzz::FuzzText(data, size), 2);
    const QString formula = parts[0].left(kLongestPart);
    const QString line = parts[1].left(kLongestPart);
    const QString name = ExpandCNFormula(formula, line);
    Require(name.isEmpty() || (name.front().unicode() > 0x20 && name.back().unicode() > 0x20),
            "the name has no space or control character at either end");
    if (!formula.contains(u'%'))
        Require(name == TrimControlAndSpace(formula), "a formula without placeholder is its own name");
    Require(name == PlainExpansion(formula, line), "the expansion follows the placeholder table");
    return 0;
}
