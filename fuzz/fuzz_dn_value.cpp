// DN values: escaping then unescaping gives the value back, an escaped value never cuts
// its DN, both escape forms servers write read the same, and the "unchanged" comparison
// agrees with itself; any text unescapes without harm.
#include "fuzz/FuzzText.h"
#include "text/AsciiCase.h"
#include "text/DistinguishedName.h"
#include "text/Fields.h"

using namespace lumeran;
using lumeran::fuzz::Require;

namespace {

// Every UTF-8 byte of the value in the "\XX" form.
QString HexEscaped(const QString& value)
{
    QString escaped;
    for (const char byte : value.toUtf8())
        escaped += u'\\' + QString::number(uchar(byte), 16).rightJustified(2, u'0');
    return escaped;
}

void CheckEscaping(const QString& value)
{
    const QString escaped = EscapeDnValue(value);
    const QString parent = QStringLiteral("OU=Staff,DC=example,DC=com");
    const QString dn = QStringLiteral("CN=") + escaped + u',' + parent;
    Require(GetParentDN(dn, 1) == parent, "an escaped value never cuts its DN");
    // Text that is not valid UTF-16 (a lone surrogate) has no UTF-8 form to come back from.
    if (!QStringView(value).isValidUtf16())
        return;
    Require(UnescapeDnValue(escaped) == value, "unescaping an escaped value gives it back");
    Require(FirstRdnValue(dn) == value, "the first RDN value of a new DN is the new name");
    Require(EqualIgnoringAsciiCase(FirstRdnValue(dn), value), "a renamed object is unchanged by the same name");
    const QString hexDn = QStringLiteral("CN=") + HexEscaped(value) + u',' + parent;
    Require(FirstRdnValue(hexDn) == value, "the hex form reads as the character form");
    Require(GetParentDN(hexDn, 1) == parent, "a hex-escaped value never cuts its DN");
}

void CheckComparison(const QString& a, const QString& b)
{
    const bool equal = EqualIgnoringAsciiCase(a, b);
    Require(equal == EqualIgnoringAsciiCase(b, a), "the comparison is symmetric");
    Require(equal == (AsciiLowerText(a) == AsciiLowerText(b)), "equal means equal once A to Z are lowered");
    Require(EqualIgnoringAsciiCase(a, AsciiLowerText(a)), "a text equals its own lower case");
    Require(!equal || a.size() == b.size(), "equal texts have one length");
}

void CheckUnescaping(const QString& text)
{
    const QString value = UnescapeDnValue(text);
    if (!text.contains(u'\\') && QStringView(text).isValidUtf16())
        Require(value == text, "a text without backslash is its own value");
    FirstRdnValue(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList parts = lumeran::fuzz::FuzzParts(lumeran::fuzz::FuzzText(data, size), 2);
    CheckEscaping(parts[0]);
    CheckComparison(parts[0], parts[1]);
    CheckUnescaping(parts[0]);
    CheckUnescaping(parts[1]);
    return 0;
}
