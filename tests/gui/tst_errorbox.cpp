/*
 * Data-driven checks of two text helpers that the error box uses. ApplicationTitle turns a
 * program's file name into a window title, and ErrorBoxText decides whether a message gets a
 * closing full stop. Each _data slot lists input and expected rows, and its paired slot feeds
 * every row to the helper and compares the result.
 */
#include "gui/ErrorBox.h"

#include <QTest>

using namespace lumeran;
using namespace Qt::StringLiterals;

class TestErrorBox : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void title_data();
    void title();
    void text_data();
    void text();
};

void TestErrorBox::title_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("expected");
    // The rows pin the title rule: keep the text up to the first dot, keep the first character as
    // it is, and lower-case the rest, accented capitals included. A name that starts with a dot
    // therefore leaves an empty title.
    QTest::newRow("linux program") << u"lumeran"_s << u"lumeran"_s;
    QTest::newRow("windows program") << u"Lumeran.exe"_s << u"Lumeran"_s;
    QTest::newRow("capitals after the first") << u"LUMERAN.EXE"_s << u"Lumeran"_s;
    QTest::newRow("first stays lower") << u"lUMERAN"_s << u"lumeran"_s;
    QTest::newRow("up to the first dot") << u"lumeran.test.exe"_s << u"lumeran"_s;
    QTest::newRow("dash kept") << u"LUMERAN-CLI"_s << u"Lumeran-cli"_s;
    QTest::newRow("accented capitals") << u"\u00C9DITEUR.EXE"_s << u"\u00C9diteur"_s;
    QTest::newRow("one character") << u"L"_s << u"L"_s;
    QTest::newRow("starts with a dot") << u".hidden"_s << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestErrorBox::title()
{
    QFETCH(QString, fileName);
    QFETCH(QString, expected);
    QCOMPARE(ApplicationTitle(fileName), expected);
}

void TestErrorBox::text_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expected");
    // By these rows a stop is added exactly when the last character's code is above that of '.',
    // U+002E. So '/' (U+002F) and '?' (U+003F) gain one, while ',' (U+002C), '-' (U+002D), '!',
    // ')' and space do not.
    QTest::newRow("letter") << u"Out of memory"_s << u"Out of memory."_s;
    QTest::newRow("digit") << u"Code 5"_s << u"Code 5."_s;
    QTest::newRow("full stop") << u"Done."_s << u"Done."_s;
    QTest::newRow("exclamation mark") << u"Failed!"_s << u"Failed!"_s;
    QTest::newRow("closing parenthesis") << u"Failed (x)"_s << u"Failed (x)"_s;
    QTest::newRow("comma is below the full stop") << u"a,"_s << u"a,"_s;
    QTest::newRow("hyphen is below the full stop") << u"a-"_s << u"a-"_s;
    QTest::newRow("slash is above the full stop") << u"a/"_s << u"a/."_s;
    QTest::newRow("space") << u"a "_s << u"a "_s;
    QTest::newRow("accented letter") << u"D\u00E9j\u00E0"_s << u"D\u00E9j\u00E0."_s;
    QTest::newRow("question mark") << u"Why?"_s << u"Why?."_s;
    QTest::newRow("empty") << QString() << QString();
}

void TestErrorBox::text()
{
    QFETCH(QString, message);
    QFETCH(QString, expected);
    QCOMPARE(ErrorBoxText(message), expected);
}

QTEST_APPLESS_MAIN(TestErrorBox)
#include "tst_errorbox.moc"
