#include "text/LdapFilter.h"

#include <QTest>

using namespace lumeran;
using namespace Qt::StringLiterals;

class TestLdapFilter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void escape_data();
    void escape();
};

void TestLdapFilter::escape_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("escaped");
    QTest::newRow("plain") << u"CN=Doe John,OU=Staff,DC=corp"_s << QByteArray("CN=Doe John,OU=Staff,DC=corp");
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("star") << u"a*b"_s << QByteArray("a\\2ab");
    QTest::newRow("parentheses") << u"Doe (jdoe)"_s << QByteArray("Doe \\28jdoe\\29");
    QTest::newRow("backslash") << u"CN=Doe\\, John"_s << QByteArray("CN=Doe\\5c, John");
    QTest::newRow("NUL") << QString(u"a\0b"_s) << QByteArray("a\\00b");
    QTest::newRow("every special together") << u"*()\\"_s << QByteArray("\\2a\\28\\29\\5c");
    // The filter's own "=", "&", "|", "!" and every other character stay as they are,
    // non-ASCII ones in UTF-8.
    QTest::newRow("filter operators") << u"=&|!~<>"_s << QByteArray("=&|!~<>");
    QTest::newRow("accented") << u"Ren\u00E9e"_s << QByteArray("Ren\xC3\xA9" "e");
    QTest::newRow("line break") << u"a\nb"_s << QByteArray("a\nb");
}

void TestLdapFilter::escape()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, escaped);
    QCOMPARE(EscapeFilterValue(value), escaped);
    QCOMPARE(EscapeFilterValue(QByteArrayView(value.toUtf8())), escaped);
}

QTEST_APPLESS_MAIN(TestLdapFilter)
#include "tst_ldapfilter.moc"
