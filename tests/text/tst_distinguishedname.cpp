#include "text/DistinguishedName.h"

#include <QTest>

using namespace lumeran;
using namespace Qt::StringLiterals;

class TestDistinguishedName : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void escape_data();
    void escape();
    void unescape_data();
    void unescape();
    void dnForLogLine_data();
    void dnForLogLine();
    void firstRdnValue_data();
    void firstRdnValue();
    void asciiCase_data();
    void asciiCase();
};

void TestDistinguishedName::escape_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("plain") << u"Doe John (jdoe)"_s << u"Doe John (jdoe)"_s;
    QTest::newRow("comma") << u"Doe, John"_s << u"Doe\\, John"_s;
    QTest::newRow("every special") << u"a,b+c\"d\\e<f>g;h=i"_s << u"a\\,b\\+c\\\"d\\\\e\\<f\\>g\\;h\\=i"_s;
    QTest::newRow("leading hash") << u"#1"_s << u"\\#1"_s;
    QTest::newRow("inner hash") << u"a#1"_s << u"a#1"_s;
    QTest::newRow("leading and trailing space") << u" a "_s << u"\\ a\\ "_s;
    QTest::newRow("inner spaces") << u"a  b"_s << u"a  b"_s;
    QTest::newRow("NUL") << u"a\0b"_s << u"a\\00b"_s;
    // A line break or tab as it is would split or change the result line that shows the DN.
    QTest::newRow("CR LF and tab in hex") << u"a\r\nb\tc"_s << u"a\\0D\\0Ab\\09c"_s;
    QTest::newRow("other controls in hex") << u"\u0001x\u001F"_s << u"\\01x\\1F"_s;
    QTest::newRow("line and paragraph separators in hex") << u"a\u2028b\u2029"_s << u"a\\E2\\80\\A8b\\E2\\80\\A9"_s;
    QTest::newRow("U+FDD0 and U+FDD1 in hex") << u"a\uFDD0b\uFDD1"_s << u"a\\EF\\B7\\90b\\EF\\B7\\91"_s;
    QTest::newRow("DEL and NEL kept") << u"a\u007Fb\u0085"_s << u"a\u007Fb\u0085"_s;
    QTest::newRow("non-ASCII kept") << u"Zo\u00EB \u00D8ster"_s << u"Zo\u00EB \u00D8ster"_s;
    QTest::newRow("astral character kept") << u"\U0001F600 Doe"_s << u"\U0001F600 Doe"_s;
}

void TestDistinguishedName::escape()
{
    QFETCH(QString, value);
    QFETCH(QString, escaped);
    QCOMPARE(EscapeDnValue(value), escaped);
    QCOMPARE(UnescapeDnValue(escaped), value); // and back
}

void TestDistinguishedName::unescape_data()
{
    QTest::addColumn<QString>("escaped");
    QTest::addColumn<QString>("value");
    QTest::newRow("character form") << u"Doe\\, Jane"_s << u"Doe, Jane"_s;
    QTest::newRow("hex form") << u"Semi\\3BColon"_s << u"Semi;Colon"_s;
    QTest::newRow("lower-case hex") << u"Equals\\3dSign"_s << u"Equals=Sign"_s;
    QTest::newRow("CR LF in hex") << u"a\\0D\\0Ab"_s << u"a\r\nb"_s;
    QTest::newRow("UTF-8 in hex") << u"\\C3\\A9cole"_s << u"\u00E9cole"_s;
    QTest::newRow("escaped backslash") << u"a\\\\b"_s << u"a\\b"_s;
    QTest::newRow("backslash then one hex digit") << u"\\3x"_s << u"3x"_s;
    QTest::newRow("trailing backslash") << u"a\\"_s << u"a\\"_s;
    // A surrogate pair is one character: read apart, each half was lost.
    QTest::newRow("astral character") << u"\U0001F600x"_s << u"\U0001F600x"_s;
    QTest::newRow("astral character escaped") << u"\\\U0001F600"_s << u"\U0001F600"_s;
    QTest::newRow("astral character in hex") << u"\\F0\\9F\\98\\80!"_s << u"\U0001F600!"_s;
    QTest::newRow("U+FEFF in hex kept") << u"\\EF\\BB\\BFa\\EF\\BB\\BF"_s << u"\uFEFFa\uFEFF"_s;
    QTest::newRow("hex then character") << u"\\C3\\A9\u00E9"_s << u"\u00E9\u00E9"_s;
    QTest::newRow("hex beyond BMP, upper case") << u"\\F0\\A0\\AE\\B7\u7530"_s << u"\U00020BB7\u7530"_s;
    QTest::newRow("hex beyond BMP, lower case") << u"\\f0\\a0\\ae\\b7\u7530"_s << u"\U00020BB7\u7530"_s;
    QTest::newRow("mixed") << u"\U0001F600\\2C \\F0\\9F\\98\\80\\, \\\U0001F600"_s
                           << u"\U0001F600, \U0001F600, \U0001F600"_s;
}

void TestDistinguishedName::unescape()
{
    QFETCH(QString, escaped);
    QTEST(UnescapeDnValue(escaped), "value");
}

void TestDistinguishedName::dnForLogLine_data()
{
    QTest::addColumn<QString>("dn");
    QTest::addColumn<QString>("line");
    QTest::newRow("plain") << u"CN=jdoe,OU=Staff,DC=example"_s << u"CN=jdoe,OU=Staff,DC=example"_s;
    QTest::newRow("escapes kept") << u"CN=Doe\\, John,OU=a\\3Bb,DC=x"_s << u"CN=Doe\\, John,OU=a\\3Bb,DC=x"_s;
    QTest::newRow("line separator") << u"CN=a\u2028b,DC=x"_s << u"CN=a\\E2\\80\\A8b,DC=x"_s;
    QTest::newRow("paragraph separator") << u"CN=a\u2029b,DC=x"_s << u"CN=a\\E2\\80\\A9b,DC=x"_s;
    QTest::newRow("U+FDD0 and U+FDD1") << u"CN=\uFDD0,OU=\uFDD1,DC=x"_s << u"CN=\\EF\\B7\\90,OU=\\EF\\B7\\91,DC=x"_s;
    QTest::newRow("controls") << u"CN=a\r\nb\tc\0,DC=x"_s << u"CN=a\\0D\\0Ab\\09c\\00,DC=x"_s;
    QTest::newRow("escaped with a backslash") << u"CN=a\\\u2028b,DC=x"_s << u"CN=a\\E2\\80\\A8b,DC=x"_s;
    QTest::newRow("after an escaped backslash") << u"CN=a\\\\\u2028,DC=x"_s << u"CN=a\\\\\\E2\\80\\A8,DC=x"_s;
    QTest::newRow("trailing backslash") << u"CN=a\\"_s << u"CN=a\\"_s;
    QTest::newRow("astral character kept") << u"CN=\U0001F600,DC=x"_s << u"CN=\U0001F600,DC=x"_s;
}

// The line names the same object: its first value reads back as the DN's.
void TestDistinguishedName::dnForLogLine()
{
    QFETCH(QString, dn);
    QFETCH(QString, line);
    QCOMPARE(DnForLogLine(dn), line);
    QCOMPARE(FirstRdnValue(line), FirstRdnValue(dn));
}

void TestDistinguishedName::firstRdnValue_data()
{
    QTest::addColumn<QString>("dn");
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << u"CN=jdoe,OU=Staff,DC=x"_s << u"jdoe"_s;
    QTest::newRow("escaped comma") << u"CN=Doe\\, Jane,OU=T,DC=x"_s << u"Doe, Jane"_s;
    QTest::newRow("hex escape") << u"CN=Semi\\3BColon,OU=T,DC=x"_s << u"Semi;Colon"_s;
    QTest::newRow("no parent") << u"CN=solo"_s << u"solo"_s;
    QTest::newRow("trailing comma") << u"CN=a,"_s << u"a"_s;
    QTest::newRow("equals in the value") << u"CN=a\\=b,DC=x"_s << u"a=b"_s;
    QTest::newRow("astral character") << u"CN=\U0001F600 Doe,DC=x"_s << u"\U0001F600 Doe"_s;
}

void TestDistinguishedName::firstRdnValue()
{
    QFETCH(QString, dn);
    QTEST(FirstRdnValue(dn), "value");
}

void TestDistinguishedName::asciiCase_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("equal");
    QTest::newRow("same") << u"abc"_s << u"abc"_s << true;
    QTest::newRow("ASCII case") << u"CN=JDOE"_s << u"cn=jdoe"_s << true;
    QTest::newRow("accented case differs") << u"\u00C9"_s << u"\u00E9"_s << false;
    QTest::newRow("lengths differ") << u"ab"_s << u"abc"_s << false;
    QTest::newRow("both empty") << QString() << u""_s << true;
    QTest::newRow("bracket vs backtick") << u"["_s << u"{"_s << false;
}

void TestDistinguishedName::asciiCase()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QTEST(EqualIgnoringAsciiCase(a, b), "equal");
}

QTEST_APPLESS_MAIN(TestDistinguishedName)
#include "tst_distinguishedname.moc"
