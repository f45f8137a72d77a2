#include "text/TextFile.h"

#include <QTest>

using namespace lumeran;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(lumeran::TextEncoding)

class TestTextFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decodeTextFile_data();
    void decodeTextFile();
    void splitTextLines_data();
    void splitTextLines();
};

void TestTextFile::decodeTextFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("badLine");
    const auto utf8 = TextEncoding::Utf8;
    const auto marked = TextEncoding::Utf8WithMark;
    const auto little = TextEncoding::Utf16LittleEndian;
    const auto big = TextEncoding::Utf16BigEndian;
    QTest::newRow("empty") << QByteArray() << utf8 << QString() << 0;
    QTest::newRow("UTF-8") << QByteArray("Labb\xC3\xA9\n") << utf8 << u"Labb\u00E9\n"_s << 0;
    QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBFLabb\xC3\xA9") << marked << u"Labb\u00E9"_s << 0;
    QTest::newRow("the mark alone") << QByteArray("\xEF\xBB\xBF") << marked << QString() << 0;
    QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFE" "a\0\xE9\0\r\0\n\0", 10) << little << u"a\u00E9\r\n"_s << 0;
    QTest::newRow("UTF-16 BE") << QByteArray("\xFE\xFF\0a\0\xE9", 6) << big << u"a\u00E9"_s << 0;
    QTest::newRow("UTF-16 LE pair") << QByteArray("\xFF\xFE\x3D\xD8\x00\xDE", 6) << little << u"\U0001F600"_s << 0;
    QTest::newRow("U+FFFD itself is text") << QByteArray("\xEF\xBF\xBD") << utf8 << u"\uFFFD"_s << 0;
    QTest::newRow("four-byte UTF-8") << QByteArray("\xF0\x9F\x98\x80") << utf8 << u"\U0001F600"_s << 0;
    // Refused: the line of the first fault, as SplitTextLines counts lines.
    QTest::newRow("cp1252 in line 1") << QByteArray("Labb\xE9") << utf8 << QString() << 1;
    QTest::newRow("after LF") << QByteArray("a\nb\n\xE9") << utf8 << QString() << 3;
    QTest::newRow("CR LF is one end") << QByteArray("a\r\nb\r\n\xFF") << utf8 << QString() << 3;
    QTest::newRow("CR alone ends a line") << QByteArray("a\rb\r\xFF") << utf8 << QString() << 3;
    QTest::newRow("empty lines count") << QByteArray("\n\n\n\n\n\nx\x80") << utf8 << QString() << 7;
    QTest::newRow("cut short at the end") << QByteArray("ok\n\xC3") << utf8 << QString() << 2;
    QTest::newRow("overlong") << QByteArray("\xC0\xAF") << utf8 << QString() << 1;
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << utf8 << QString() << 1;
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << utf8 << QString() << 1;
    QTest::newRow("bad after the mark") << QByteArray("\xEF\xBB\xBF\n\xE9") << marked << QString() << 2;
    QTest::newRow("UTF-16 lone high") << QByteArray("\xFF\xFE\n\0\x3D\xD8" "a\0", 8) << little << QString() << 2;
    QTest::newRow("UTF-16 lone low") << QByteArray("\xFE\xFF\xDE\0", 4) << big << QString() << 1;
    QTest::newRow("UTF-16 high at the end") << QByteArray("\xFF\xFE\x3D\xD8", 4) << little << QString() << 1;
    QTest::newRow("UTF-16 odd byte") << QByteArray("\xFF\xFE" "a\0\n\0b", 7) << little << QString() << 2;
}

void TestTextFile::decodeTextFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(TextEncoding, encoding);
    QFETCH(QString, text);
    QFETCH(int, badLine);
    const DecodedText decoded = DecodeTextFile(bytes);
    QCOMPARE(decoded.encoding, encoding);
    QCOMPARE(decoded.badLine, qsizetype(badLine));
    QCOMPARE(decoded.text, text);
}

void TestTextFile::splitTextLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("no end") << u"a"_s << QStringList{u"a"_s};
    QTest::newRow("ends") << u"a\nb\r\nc\rd\n"_s << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s};
    QTest::newRow("LF CR is two ends") << u"a\n\rb"_s << QStringList{u"a"_s, QString(), u"b"_s};
    QTest::newRow("empty lines") << u"\n\n"_s << QStringList{QString(), QString()};
}

void TestTextFile::splitTextLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(SplitTextLines(text), lines);
}

QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_textfile.moc"
