#include "text/RecordLine.h"

#include <QTest>

using namespace lumeran;
using namespace Qt::StringLiterals;

class TestRecordLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void buildLine();
    void expand_data();
    void expand();
};

void TestRecordLine::buildLine()
{
    QCOMPARE(BuildUserRecordLine(u"Mr"_s, u"John"_s, u"Doe"_s, u"jdoe"_s, u"CN=jdoe,DC=x"_s),
             u"Mr;John;Doe;jdoe;CN=jdoe,DC=x"_s);
    QCOMPARE(BuildUserRecordLine({}, {}, {}, {}, u"CN=x,DC=y"_s), u";;;;CN=x,DC=y"_s);
    QCOMPARE(BuildUserRecordLine({}, {}, {}, u"only"_s, u"CN=x"_s), u";;;only;CN=x"_s);
    // A separator or line break inside a value would shift or split the fields.
    QCOMPARE(BuildUserRecordLine(u"R&D; Lab"_s, u"a\r\nb"_s, u"c\nd"_s, u"e;"_s, u"CN=Semi\\3BColon,DC=x"_s),
             u"R&D  Lab;a  b;c d;e ;CN=Semi\\3BColon,DC=x"_s);
    // A NUL would end the line wherever the text is handed on zero-terminated.
    QCOMPARE(BuildUserRecordLine(u"Ti\0tle"_s, u"\0"_s, u"a\0\0b"_s, u"id"_s, u"CN=x"_s), u"Ti tle; ;a  b;id;CN=x"_s);
    // The log view would show a line or paragraph separator as a space: the line read
    // back would name another object.
    QCOMPARE(BuildUserRecordLine({}, {}, {}, u"id"_s, u"CN=a\u2028b,DC=x"_s), u";;;id;CN=a\\E2\\80\\A8b,DC=x"_s);
}

void TestRecordLine::expand_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    const QString jdoe = u"Mr;John;Doe;jdoe;CN=jdoe,OU=Staff,DC=example,DC=com"_s;
    const QString noTitle = u";John;Doe;jdoe;CN=jdoe,OU=Staff,DC=example,DC=com"_s;

    QTest::newRow("last first (id)") << u"%USER_LAST_NAME% %USER_FIRST_NAME% (%USER_ID%)"_s << jdoe
                                     << u"Doe John (jdoe)"_s;
    QTest::newRow("lower case") << u"%user_id%"_s << jdoe << u"jdoe"_s;
    QTest::newRow("mixed case") << u"%User_Id%"_s << jdoe << u"jdoe"_s;
    QTest::newRow("short names") << u"%ID%-%NAME%"_s << jdoe << u"jdoe-Doe"_s;
    QTest::newRow("every placeholder")
        << u"%USER_ID%|%USER_FIRST_NAME%|%USER_NAME%|%USER_LAST_NAME%|%USER_TITLE%|%ID%|%FIRST_NAME%|%NAME%|%LAST_NAME%|%TITLE%"_s
        << jdoe << u"jdoe|John|Doe|Doe|Mr|jdoe|John|Doe|Doe|Mr"_s;
    QTest::newRow("USER_NAME is the last name") << u"%USER_NAME%"_s << jdoe << u"Doe"_s;
    QTest::newRow("empty title trimmed") << u"%USER_TITLE% %USER_LAST_NAME% %USER_FIRST_NAME%"_s << noTitle
                                         << u"Doe John"_s;
    QTest::newRow("inner spaces stay") << u"%USER_LAST_NAME% %USER_TITLE% %USER_FIRST_NAME%"_s << noTitle
                                       << u"Doe  John"_s;
    QTest::newRow("no placeholder") << u"Test"_s << jdoe << u"Test"_s;
    QTest::newRow("all fields empty") << u"%USER_TITLE%%USER_ID%"_s << u";;;;CN=x,DC=y"_s << QString();
    QTest::newRow("unknown name stays") << u"%MAIL%"_s << jdoe << u"%MAIL%"_s;
    QTest::newRow("doubled percent") << u"%%USER_ID%%"_s << jdoe << u"%jdoe%"_s;
    QTest::newRow("repeated placeholder") << u"%ID%%ID%"_s << jdoe << u"jdoejdoe"_s;
    QTest::newRow("short line") << u"[%USER_FIRST_NAME%|%USER_LAST_NAME%|%USER_ID%]"_s << u"a;b"_s << u"[b||]"_s;
    QTest::newRow("no separator: every field is the line") << u"%ID% %TITLE%"_s << u"abc"_s << u"abc abc"_s;
    // Values are expanded by later rows only, never by their own or earlier rows.
    QTest::newRow("title holding a later placeholder") << u"%USER_TITLE%"_s << u"%ID%;John;Doe;jdoe;CN=x"_s
                                                       << u"jdoe"_s;
    QTest::newRow("title holding an earlier placeholder") << u"%USER_TITLE%"_s << u"%USER_ID%;John;Doe;jdoe;CN=x"_s
                                                          << u"%USER_ID%"_s;
    QTest::newRow("value holding its own placeholder") << u"%USER_ID%"_s << u";;;%USER_ID%x;CN=x"_s
                                                       << u"%USER_ID%x"_s;
    QTest::newRow("control characters trimmed") << u"\t %USER_ID%\r\n\u0001"_s << jdoe << u"jdoe"_s;
    QTest::newRow("non-breaking space kept") << u"\u00A0%ID%\u00A0"_s << jdoe << u"\u00A0jdoe\u00A0"_s;
    QTest::newRow("inner tab kept") << u"%ID%\t%NAME%"_s << jdoe << u"jdoe\tDoe"_s;
    QTest::newRow("non-ASCII values") << u"%NAME% %FIRST_NAME%"_s << u";Zoë;Øster;zo;CN=z"_s << u"Øster Zoë"_s;
    // Only A to Z match without case: a long s is no s.
    QTest::newRow("long s is no s") << u"%U\u017FER_ID% %u\u017Fer_id%"_s << jdoe
                                    << u"%U\u017FER_ID% %u\u017Fer_id%"_s;
    QTest::newRow("astral values") << u"%NAME% (%ID%)"_s << u";;\U0001F600;\U0001F601x;CN=z"_s
                                   << u"\U0001F600 (\U0001F601x)"_s;
}

void TestRecordLine::expand()
{
    QFETCH(QString, formula);
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QCOMPARE(ExpandCNFormula(formula, line), expected);
}

QTEST_APPLESS_MAIN(TestRecordLine)
#include "tst_recordline.moc"
