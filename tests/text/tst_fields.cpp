#include "text/Fields.h"

#include <QTest>

using namespace lumeran;
using namespace Qt::StringLiterals;

class TestFields : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void countFields_data();
    void countFields();
    void getField_data();
    void getField();
    void getParentDN_data();
    void getParentDN();
};

void TestFields::countFields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<int>("expected");
    QTest::newRow("empty") << QString() << QChar(u';') << 0;
    QTest::newRow("one field") << u"abc"_s << QChar(u';') << 1;
    QTest::newRow("lone separator") << u";"_s << QChar(u';') << 2;
    QTest::newRow("five") << u"a;b;c;d;e"_s << QChar(u';') << 5;
    QTest::newRow("other separator ignored") << u"a,b;c"_s << QChar(u';') << 2;
    QTest::newRow("commas") << u"CN=a,OU=b,DC=c"_s << QChar(u',') << 3;
    QTest::newRow("escaped comma still counts") << u"CN=a\\,b,DC=c"_s << QChar(u',') << 3;
    // Only U+002C is a comma: the full-width and Arabic commas are ordinary characters.
    QTest::newRow("look-alike commas") << u"a\uFF0Cb\u060Cc"_s << QChar(u',') << 1;
}

void TestFields::countFields()
{
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    QFETCH(int, expected);
    QCOMPARE(CountFields(text, separator), expected);
    if (separator == u';')
        QCOMPARE(CountRecordFields(text), expected);
}

void TestFields::getField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected");
    const QChar semi(u';');
    const QChar comma(u',');
    QTest::newRow("fifth of five") << u"a;b;c;d;e"_s << semi << 5 << u"e"_s;
    QTest::newRow("sixth of five") << u"a;b;c;d;e"_s << semi << 6 << QString();
    QTest::newRow("first") << u"a;b;c;d;e"_s << semi << 1 << u"a"_s;
    QTest::newRow("middle") << u"a;b;c;d;e"_s << semi << 3 << u"c"_s;
    QTest::newRow("between adjacent separators") << u"a;;c"_s << semi << 2 << QString();
    QTest::newRow("after trailing separator") << u"a;b;"_s << semi << 3 << QString();
    QTest::newRow("no separator, index 5") << u"abc"_s << semi << 5 << u"abc"_s;
    QTest::newRow("no separator, index 0") << u"abc"_s << semi << 0 << u"abc"_s;
    QTest::newRow("no separator, negative index") << u"abc"_s << semi << -3 << u"abc"_s;
    QTest::newRow("index 0 with a separator") << u"abc;"_s << semi << 0 << QString();
    QTest::newRow("negative index with a separator") << u"a;b"_s << semi << -1 << QString();
    QTest::newRow("leading separator") << u";x"_s << semi << 1 << QString();
    QTest::newRow("short line, field 2") << u"a;b"_s << semi << 2 << u"b"_s;
    QTest::newRow("short line, field 3") << u"a;b"_s << semi << 3 << QString();
    QTest::newRow("empty text") << QString() << semi << 1 << QString();
    QTest::newRow("first RDN") << u"CN=Doe,OU=Staff"_s << comma << 1 << u"CN=Doe"_s;
    QTest::newRow("no escapes known") << u"CN=Doe\\, John,OU=Staff"_s << comma << 1 << u"CN=Doe\\"_s;
}

void TestFields::getField()
{
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    QFETCH(int, index);
    QFETCH(QString, expected);
    QCOMPARE(GetField(text, separator, index), expected);
    if (separator == u';')
        QCOMPARE(GetRecordField(text, index), expected);
}

void TestFields::getParentDN_data()
{
    QTest::addColumn<QString>("dn");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << u"CN=jdoe,OU=Staff,DC=example,DC=com"_s << 1 << u"OU=Staff,DC=example,DC=com"_s;
    QTest::newRow("escaped comma in the name")
        << u"CN=Doe\\, John,OU=Staff,DC=example,DC=com"_s << 1 << u"OU=Staff,DC=example,DC=com"_s;
    QTest::newRow("two escaped commas") << u"CN=A\\, B\\, C,OU=X,DC=example"_s << 1 << u"OU=X,DC=example"_s;
    QTest::newRow("parent keeps its escape") << u"CN=A,OU=B\\, C,DC=example"_s << 1 << u"OU=B\\, C,DC=example"_s;
    QTest::newRow("escaped backslash ends the value") << u"CN=a\\\\,DC=b"_s << 1 << u"DC=b"_s;
    QTest::newRow("hex escapes kept") << u"CN=Semi\\3BColon,OU=T,DC=x"_s << 1 << u"OU=T,DC=x"_s;
    QTest::newRow("no comma") << u"CN=solo"_s << 1 << QString();
    QTest::newRow("count 0") << u"CN=a,DC=b"_s << 0 << u"CN=a,DC=b"_s;
    QTest::newRow("negative count") << u"CN=a,DC=b"_s << -1 << u"CN=a,DC=b"_s;
    QTest::newRow("count 2") << u"CN=a,DC=b"_s << 2 << QString();
    QTest::newRow("count 2 of three") << u"CN=a,OU=b,DC=c"_s << 2 << u"DC=c"_s;
    QTest::newRow("trailing comma") << u"CN=a,"_s << 1 << QString();
    QTest::newRow("trailing backslash") << u"CN=a\\"_s << 1 << QString();
    QTest::newRow("empty") << QString() << 1 << QString();
}

void TestFields::getParentDN()
{
    QFETCH(QString, dn);
    QFETCH(int, count);
    QFETCH(QString, expected);
    QCOMPARE(GetParentDN(dn, count), expected);
}

QTEST_APPLESS_MAIN(TestFields)
#include "tst_fields.moc"
