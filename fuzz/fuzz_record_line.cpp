// Record lines and fields: five values built into a line read back as the rename reads
// them, any text cut into fields, and the parents of any text taken as a DN.
#include "fuzz/FuzzText.h"
#include "text/DistinguishedName.h"
#include "text/Fields.h"
#include "text/RecordLine.h"

using namespace lumeran;
using lumeran::fuzz::Require;

namespace {

// What a record value may not hold: a ";" would shift the fields, a line break split the
// line, a NUL end it where it is handed on zero-terminated.
bool IsUnsafeInRecord(QChar c)
{
    return c == u';' || c == u'\r' || c == u'\n' || c == u'\0';
}

void CheckBuiltLine(const QStringList& values)
{
    const QString line = BuildUserRecordLine(values[0], values[1], values[2], values[3], values[4]);
    for (int f = FieldTitle; f <= FieldUserId; ++f) {
        const QString& value = values[f - 1];
        const QString field = GetRecordField(line, f);
        Require(field.size() == value.size(), "a record value keeps its length");
        for (qsizetype i = 0; i < field.size(); ++i) {
            Require(!IsUnsafeInRecord(field.at(i)), "fields 1-4 hold no ';', CR, LF or NUL");
            Require(field.at(i) == (IsUnsafeInRecord(value.at(i)) ? QChar(u' ') : value.at(i)),
                    "a record value changes only where it held ';', CR, LF or NUL");
        }
    }
    // The DN is written as the log line holds it: what would break the line in the hex form.
    const QString dn = DnForLogLine(values[4]);
    for (const QChar c : dn)
        Require(c != u'\r' && c != u'\n' && c != u'\0' && c != QChar(0x2028) && c != QChar(0x2029),
                "the DN holds no line break or NUL");
    Require(CountRecordFields(line) == 5 + dn.count(u';'), "the DN alone can add fields");
    Require(GetRecordField(line, FieldDN) == dn.section(u';', 0, 0), "field 5 is the DN up to its first ';'");
}

// Fields are looked at up to this number (and the last one): every field of a text of
// thousands of separators costs a square of its length and finds nothing new.
constexpr int kFieldsChecked = 40;

void CheckFields(const QString& text, QChar separator)
{
    const int count = CountFields(text, separator);
    Require(count == (text.isEmpty() ? 0 : int(text.count(separator)) + 1), "the field count");
    if (!text.contains(separator)) {
        for (int index : {-1, 0, 1, 2, 7})
            Require(GetField(text, separator, index) == text, "a text without separator is every field");
        return;
    }
    Require(GetField(text, separator, 0).isEmpty() && GetField(text, separator, -3).isEmpty(),
            "no field before the first");
    Require(GetField(text, separator, count + 1).isEmpty(), "no field after the last");
    if (count > kFieldsChecked) {
        Require(GetField(text, separator, count) == text.section(separator, -1), "the last field");
        return;
    }
    QStringList fields;
    for (int index = 1; index <= count; ++index) {
        fields.append(GetField(text, separator, index));
        Require(!fields.last().contains(separator), "a field holds no separator");
    }
    Require(fields.join(separator) == text, "the fields joined give the text back");
}

void CheckParents(const QString& dn)
{
    Require(GetParentDN(dn, 0) == dn && GetParentDN(dn, -1) == dn, "no count gives the name");
    const QString parent = GetParentDN(dn, 1);
    if (parent.isEmpty()) {
        Require(GetParentDN(dn, 2).isEmpty(), "no grandparent without a parent");
        return;
    }
    Require(dn.endsWith(parent) && dn.at(dn.size() - parent.size() - 1) == u',',
            "the parent is what follows a comma");
    Require(GetParentDN(dn, 2) == GetParentDN(parent, 1), "the grandparent is the parent's parent");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = lumeran::fuzz::FuzzText(data, size);
    CheckBuiltLine(lumeran::fuzz::FuzzParts(text, 5));
    CheckFields(text, u';');
    CheckFields(text, u',');
    CheckParents(text);
    return 0;
}
