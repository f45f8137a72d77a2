#include "text/Fields.h"

namespace lumeran {

namespace {
constexpr QChar kRecordSeparator = u';';
}

int CountFields(const QString& text, QChar separator)
{
    if (text.isEmpty())
        return 0;
    return int(text.count(separator)) + 1;
}

QString GetField(const QString& text, QChar separator, int index)
{
    const qsizetype firstSeparator = text.indexOf(separator);
    if (firstSeparator < 0)
        return text;
    if (index == 1)
        return text.left(firstSeparator);
    if (index <= 0)
        return {};

    qsizetype fieldStart = 0;
    int separatorsSeen = 0;
    for (qsizetype i = 0; i < text.size() && separatorsSeen < index - 1; ++i) {
        if (text.at(i) == separator) {
            ++separatorsSeen;
            fieldStart = i + 1;
        }
    }
    if (separatorsSeen < index - 1)
        return {};
    const qsizetype fieldEnd = text.indexOf(separator, fieldStart);
    return text.mid(fieldStart, fieldEnd < 0 ? -1 : fieldEnd - fieldStart);
}

int CountRecordFields(const QString& text)
{
    return CountFields(text, kRecordSeparator);
}

QString GetRecordField(const QString& text, int index)
{
    return GetField(text, kRecordSeparator, index);
}

QString GetParentDN(const QString& dn, int count)
{
    if (count <= 0 || dn.isEmpty())
        return dn;
    int commas = 0;
    for (qsizetype i = 0; i < dn.size(); ++i) {
        const QChar c = dn.at(i);
        if (c == u'\\') {
            ++i; // the escaped character is part of the value
        } else if (c == u',' && ++commas == count) {
            return dn.mid(i + 1);
        }
    }
    return {};
}

} // namespace lumeran
