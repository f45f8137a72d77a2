/*
 * Checks PortFieldValue, which reads port field text as an int and gives 0 for anything it cannot
 * read. ASCII blanks and control characters around the text are dropped, but a non-breaking space
 * or an inner space makes it unreadable. One optional sign may come before decimal digits or
 * before hex marked by $, 0x, 0X, x or X. Decimal must fit a signed 32-bit int, while hex may fill
 * all 32 bits and wraps, so $FFFFFFFF gives -1.
 */
#include "gui/widgets/PortValue.h"

#include <QTest>

using namespace lumeran;
using namespace Qt::StringLiterals;

class TestPortValue : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void value_data();
    void value();
};

// Overflow gives 0 instead of clipping. The smallest int is written as -2147483647 - 1 because the
// literal 2147483648 does not fit in int.
void TestPortValue::value_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("blanks only") << u"  \t "_s << 0;
    QTest::newRow("plain") << u"389"_s << 389;
    QTest::newRow("spaces around") << u" 389 "_s << 389;
    QTest::newRow("control characters around") << u"\t\r\n389\u0001"_s << 389;
    QTest::newRow("non-breaking space is no blank") << u"\u00A0389"_s << 0;
    QTest::newRow("inner space") << u"3 89"_s << 0;
    QTest::newRow("plus") << u"+389"_s << 389;
    QTest::newRow("minus") << u"-1"_s << -1;
    QTest::newRow("sign alone") << u"-"_s << 0;
    QTest::newRow("two signs") << u"--1"_s << 0;
    QTest::newRow("leading zeros") << u"000389"_s << 389;
    QTest::newRow("dollar hex") << u"$185"_s << 389;
    QTest::newRow("0x hex") << u"0x185"_s << 389;
    QTest::newRow("0X hex") << u"0X185"_s << 389;
    QTest::newRow("x hex") << u"x185"_s << 389;
    QTest::newRow("X hex") << u"X185"_s << 389;
    QTest::newRow("hex letters either case") << u"$aBcD"_s << 0xABCD;
    QTest::newRow("signed hex") << u"-$10"_s << -16;
    QTest::newRow("prefix alone") << u"0x"_s << 0;
    QTest::newRow("dollar alone") << u"$"_s << 0;
    QTest::newRow("hex digit in decimal") << u"389a"_s << 0;
    QTest::newRow("hex digit beyond f") << u"$18g"_s << 0;
    QTest::newRow("sign after prefix") << u"0x-5"_s << 0;
    QTest::newRow("decimal point") << u"389.0"_s << 0;
    QTest::newRow("largest") << u"2147483647"_s << 2147483647;
    QTest::newRow("one above largest") << u"2147483648"_s << 0;
    QTest::newRow("smallest") << u"-2147483648"_s << int(-2147483647 - 1);
    QTest::newRow("one below smallest") << u"-2147483649"_s << 0;
    QTest::newRow("2^32") << u"4294967296"_s << 0;
    QTest::newRow("many digits") << u"99999999999999999999999"_s << 0;
    QTest::newRow("all 32 bits in hex") << u"$FFFFFFFF"_s << -1;
    QTest::newRow("33 bits in hex") << u"$100000000"_s << 0;
    QTest::newRow("fullwidth digits") << u"\uFF13\uFF18\uFF19"_s << 0;
}

void TestPortValue::value()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(PortFieldValue(text), expected);
}

QTEST_APPLESS_MAIN(TestPortValue)
#include "tst_portvalue.moc"
