/*
 * Checks what ComputeProgressLook derives from a position, a maximum and a bar size: the rounded
 * percentage with its text and colour band, the band's strong and light colours, and the filled
 * length with the blocks drawn along it. It also checks the RoundHalfToEven helper on its own.
 * Each test is data-driven: a _data method adds named rows, and its partner fetches one row per
 * run and compares fields of the returned ProgressLook. Ties at .5 go to the even neighbour
 * throughout, so 12.5 gives 12 and 37.5 gives 38.
 */
#include "gui/widgets/ProgressLook.h"

#include <QTest>

#include <limits>

using namespace lumeran;
using namespace Qt::StringLiterals;

// Registers the enum with the meta-type system so that addColumn<ProgressBand> and QFETCH can
// carry it in a data row.
Q_DECLARE_METATYPE(lumeran::ProgressBand)

class TestProgressLook : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void percent_data();
    void percent();
    void bandColours_data();
    void bandColours();
    void blocks_data();
    void blocks();
    void roundHalfToEven_data();
    void roundHalfToEven();
};

void TestProgressLook::percent_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("percent");
    QTest::addColumn<QString>("text");
    QTest::addColumn<ProgressBand>("band");
    // Band limits as these rows show them: 69 is green, 70 to 89 yellow, 90 and 98 orange, and 100
    // red. The band follows the rounded percentage, so 69.5 becomes 70 and turns yellow while 68.5
    // stays green.
    QTest::newRow("12.5 ties to 12") << 1 << 8 << 12 << u"12%"_s << ProgressBand::Green;
    QTest::newRow("37.5 ties to 38") << 3 << 8 << 38 << u"38%"_s << ProgressBand::Green;
    QTest::newRow("62.5 ties to 62") << 5 << 8 << 62 << u"62%"_s << ProgressBand::Green;
    QTest::newRow("one third") << 1 << 3 << 33 << u"33%"_s << ProgressBand::Green;
    QTest::newRow("two thirds") << 2 << 3 << 67 << u"67%"_s << ProgressBand::Green;
    QTest::newRow("seventy") << 7 << 10 << 70 << u"70%"_s << ProgressBand::Yellow;
    QTest::newRow("ninety") << 9 << 10 << 90 << u"90%"_s << ProgressBand::Orange;
    QTest::newRow("hundred") << 10 << 10 << 100 << u"100%"_s << ProgressBand::Red;
    QTest::newRow("empty bar") << 0 << 100 << 0 << u"0%"_s << ProgressBand::Green;
    // A zero maximum reads as an empty bar: 0%, green.
    QTest::newRow("maximum 0") << 0 << 0 << 0 << u"0%"_s << ProgressBand::Green;
    QTest::newRow("half a percent ties to 0") << 1 << 200 << 0 << u"0%"_s << ProgressBand::Green;
    QTest::newRow("1.5 ties to 2") << 3 << 200 << 2 << u"2%"_s << ProgressBand::Green;
    QTest::newRow("68.5 stays green") << 685 << 1000 << 68 << u"68%"_s << ProgressBand::Green;
    QTest::newRow("69 is green") << 69 << 100 << 69 << u"69%"_s << ProgressBand::Green;
    QTest::newRow("69.5 ties to 70, yellow") << 695 << 1000 << 70 << u"70%"_s << ProgressBand::Yellow;
    QTest::newRow("89 is yellow") << 89 << 100 << 89 << u"89%"_s << ProgressBand::Yellow;
    QTest::newRow("89.5 ties to 90, orange") << 895 << 1000 << 90 << u"90%"_s << ProgressBand::Orange;
    QTest::newRow("98.5 ties to 98") << 985 << 1000 << 98 << u"98%"_s << ProgressBand::Orange;
    QTest::newRow("99.5 ties to 100, red") << 995 << 1000 << 100 << u"100%"_s << ProgressBand::Red;
    QTest::newRow("99.6 rounds to 100") << 996 << 1000 << 100 << u"100%"_s << ProgressBand::Red;
    // position × 100 lies far beyond the int range here. big / 2 is 1073741823, and 1073741823 ×
    // 100 / 2147483647 is just under 50, so it rounds to 50.
    const int big = std::numeric_limits<int>::max();
    QTest::newRow("largest numbers") << big << big << 100 << u"100%"_s << ProgressBand::Red;
    QTest::newRow("largest maximum, half way") << big / 2 << big << 50 << u"50%"_s << ProgressBand::Green;
}

void TestProgressLook::percent()
{
    QFETCH(int, position);
    QFETCH(int, maximum);
    QFETCH(int, percent);
    QFETCH(QString, text);
    QFETCH(ProgressBand, band);
    const ProgressLook look = ComputeProgressLook(position, maximum, QSize(949, 16));
    QCOMPARE(look.percent, percent);
    QCOMPARE(look.text, text);
    QCOMPARE(look.band, band);
}

void TestProgressLook::bandColours_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("strong");
    QTest::addColumn<QString>("light");
    // Positions 0, 70, 90 and 100 out of 100 land in each band in turn. QColor::name() gives
    // lowercase #rrggbb, so the expected strings are written that way.
    QTest::newRow("green") << 0 << u"#00ff00"_s << u"#e1ffe1"_s;
    QTest::newRow("yellow") << 70 << u"#ffff00"_s << u"#ffffca"_s;
    QTest::newRow("orange") << 90 << u"#ffa953"_s << u"#ffd3a8"_s;
    QTest::newRow("red") << 100 << u"#ff0000"_s << u"#ffcaca"_s;
}

void TestProgressLook::bandColours()
{
    QFETCH(int, position);
    QFETCH(QString, strong);
    QFETCH(QString, light);
    const ProgressLook look = ComputeProgressLook(position, 100, QSize(949, 16));
    QCOMPARE(look.strong.name(), strong);
    QCOMPARE(look.light.name(), light);
}

void TestProgressLook::blocks_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("filledLength");
    QTest::addColumn<int>("blockCount");
    QTest::addColumn<QRect>("lastBlock");
    // Blocks run from x = 2 in steps of 7 + 2 up to the filled length, 2 pixels clear
    // of the top and bottom: on a 16-pixel bar they are 12 high from y = 2.
    QTest::newRow("full window width") << QSize(949, 16) << 100 << 947 << 105 << QRect(938, 2, 7, 12);
    // The track is the width less 2: 949 gives 947, and 12% of 947 is 113.64, which rounds to 114.
    // Blocks start at 2, 11, 20 … 110, which makes 13 of them, and the last is cut to x 110 to 113
    // so that it ends before x = 114.
    QTest::newRow("12% of the window width") << QSize(949, 16) << 12 << 114 << 13 << QRect(110, 2, 4, 12);
    QTest::newRow("half of 100") << QSize(102, 16) << 50 << 50 << 6 << QRect(47, 2, 3, 12);
    // Blocks stop before x = filled length. At 9 the first block covers 2 to 8 in full. At 10 the
    // next block would start at 11, so a fill ending in a gap draws one block. At 2 or less no
    // block can start.
    QTest::newRow("block ends exactly") << QSize(102, 16) << 9 << 9 << 1 << QRect(2, 2, 7, 12);
    QTest::newRow("one pixel into the second block") << QSize(102, 16) << 12 << 12 << 2 << QRect(11, 2, 1, 12);
    QTest::newRow("inside a gap") << QSize(102, 16) << 10 << 10 << 1 << QRect(2, 2, 7, 12);
    QTest::newRow("filled length 3") << QSize(102, 16) << 3 << 3 << 1 << QRect(2, 2, 1, 12);
    QTest::newRow("filled length 2 draws nothing") << QSize(102, 16) << 2 << 2 << 0 << QRect();
    QTest::newRow("filled length 1 draws nothing") << QSize(102, 16) << 1 << 1 << 0 << QRect();
    QTest::newRow("empty") << QSize(102, 16) << 0 << 0 << 0 << QRect();
    // A 52-wide bar has a 50-pixel track: 1% is 0.5, which ties to 0, and 3% is 1.5, which ties to
    // 2.
    QTest::newRow("length 0.5 ties to 0") << QSize(52, 16) << 1 << 0 << 0 << QRect();
    QTest::newRow("length 1.5 ties to 2") << QSize(52, 16) << 3 << 2 << 0 << QRect();
    // Height 30 leaves blocks 26 high, and the 100-pixel track of a 102-wide bar holds 11 blocks
    // up to x = 98. Height 4 leaves no block height at all.
    QTest::newRow("taller bar") << QSize(102, 30) << 100 << 100 << 11 << QRect(92, 2, 7, 26);
    QTest::newRow("too low for blocks") << QSize(102, 4) << 100 << 100 << 0 << QRect();
}

void TestProgressLook::blocks()
{
    QFETCH(QSize, size);
    QFETCH(int, position);
    QFETCH(int, filledLength);
    QFETCH(int, blockCount);
    QFETCH(QRect, lastBlock);
    const ProgressLook look = ComputeProgressLook(position, 100, size);
    QCOMPARE(look.filledLength, filledLength);
    QCOMPARE(look.blocks.size(), blockCount);
    if (blockCount == 0)
        return;
    QCOMPARE(look.blocks.last(), lastBlock);
    // QRect::right() is left + width − 1, hence the extra − 1 when measuring the 2-pixel gap.
    QCOMPARE(look.blocks.first().left(), 2);
    for (qsizetype i = 1; i < look.blocks.size(); ++i)
        QCOMPARE(look.blocks.at(i).left() - look.blocks.at(i - 1).right() - 1, 2);
    // Half way down the block height: on a 16-high bar 2 + 12 / 2 = 8, and on a 30-high one 2 + 13
    // = 15.
    QCOMPARE(look.blockSplitY, 2 + (size.height() - 4) / 2);
}

void TestProgressLook::roundHalfToEven_data()
{
    QTest::addColumn<qint64>("numerator");
    QTest::addColumn<qint64>("denominator");
    QTest::addColumn<qint64>("expected");
    // Divides numerator by denominator to the nearest integer, with ties going to the even one:
    // 5/2 = 2.5 gives 2, and 3/2 = 1.5 gives 2.
    QTest::newRow("exact") << qint64(10) << qint64(5) << qint64(2);
    QTest::newRow("below half") << qint64(4) << qint64(10) << qint64(0);
    QTest::newRow("above half") << qint64(6) << qint64(10) << qint64(1);
    QTest::newRow("half to even 0") << qint64(1) << qint64(2) << qint64(0);
    QTest::newRow("half to even 2") << qint64(3) << qint64(2) << qint64(2);
    QTest::newRow("half to even 2 from 5/2") << qint64(5) << qint64(2) << qint64(2);
    // Negative ties go to even as well: −0.5 gives 0 and −1.5 gives −2. Neither plain truncation
    // nor rounding away from zero gives both results.
    QTest::newRow("negative half") << qint64(-1) << qint64(2) << qint64(0);
    QTest::newRow("negative one and a half") << qint64(-3) << qint64(2) << qint64(-2);
}

void TestProgressLook::roundHalfToEven()
{
    QFETCH(qint64, numerator);
    QFETCH(qint64, denominator);
    QFETCH(qint64, expected);
    QCOMPARE(RoundHalfToEven(numerator, denominator), expected);
}

// No application object is created, since nothing here needs an event loop.
QTEST_APPLESS_MAIN(TestProgressLook)
#include "tst_progresslook.moc"
