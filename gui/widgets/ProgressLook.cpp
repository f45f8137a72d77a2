/*
 * Turns a position, a maximum and a size into everything the bar draws. It computes the percentage
 * by rounding half to even and clamps it to 0..100, picks the colour band for that percentage, and
 * lays out the blocks along the filled length. It keeps no state.
 */
#include "gui/widgets/ProgressLook.h"

#include <algorithm>

namespace lumeran {

namespace {

constexpr int kBlockStart = 2;
constexpr int kBlockLength = 7;
constexpr int kBlockGap = 2;
constexpr int kBlockClearance = 2;

struct BandColors {
    QColor strong;
    QColor light;
};

BandColors ColorsFor(ProgressBand band)
{
    switch (band) {
    case ProgressBand::Green:
        return {QColor(0x00, 0xFF, 0x00), QColor(0xE1, 0xFF, 0xE1)};
    case ProgressBand::Yellow:
        return {QColor(0xFF, 0xFF, 0x00), QColor(0xFF, 0xFF, 0xCA)};
    case ProgressBand::Orange:
        return {QColor(0xFF, 0xA9, 0x53), QColor(0xFF, 0xD3, 0xA8)};
    case ProgressBand::Red:
        return {QColor(0xFF, 0x00, 0x00), QColor(0xFF, 0xCA, 0xCA)};
    }
    return {};
}

} // namespace

// After the floor adjustment the remainder lies in [0, denominator). Examples: 5/2 gives 2, 7/2
// gives 4, and -5/2 first becomes quotient -3 with remainder 1, then the tie with an odd quotient
// rounds it to -2.
qint64 RoundHalfToEven(qint64 numerator, qint64 denominator)
{
    qint64 quotient = numerator / denominator;
    qint64 remainder = numerator % denominator;
    if (remainder < 0) { // floor division for negative numerators
        quotient -= 1;
        remainder += denominator;
    }
    const qint64 twice = 2 * remainder;
    if (twice > denominator || (twice == denominator && quotient % 2 != 0))
        quotient += 1;
    return quotient;
}

// 100 and above is Red, 90 to 99 is Orange, 70 to 89 is Yellow, and everything below 70 is Green.
ProgressBand BandForPercent(int percent)
{
    if (percent >= 100)
        return ProgressBand::Red;
    if (percent >= 90)
        return ProgressBand::Orange;
    if (percent >= 70)
        return ProgressBand::Yellow;
    return ProgressBand::Green;
}

ProgressLook ComputeProgressLook(int position, int maximum, QSize size)
{
    ProgressLook look;
    if (maximum > 0)
        look.percent = int(std::clamp<qint64>(RoundHalfToEven(100 * qint64(position), maximum), 0, 100));
    look.band = BandForPercent(look.percent);
    const BandColors colors = ColorsFor(look.band);
    look.strong = colors.strong;
    look.light = colors.light;
    look.text = QString::number(look.percent) + u'%';

    // One pixel of border is taken off each side. Example: width 102 gives innerWidth 100, so 42%
    // fills 42 pixels.
    const int innerWidth = std::max(size.width() - 2, 0);
    look.filledLength = int(RoundHalfToEven(qint64(look.percent) * innerWidth, 100));
    const int top = kBlockClearance;
    const int height = size.height() - 2 * kBlockClearance;
    look.blockSplitY = top + std::max(height, 0) / 2;
    // With a height of 4 or less there is no room for blocks, but the percentage text is still
    // set.
    if (height <= 0)
        return look;
    // Example: a filled length of 42 gives blocks at x = 2, 11, 20, 29 and 38, and the last one is
    // min(7, 4) = 4 wide. A filled length of 2 or less gives no blocks.
    for (int x = kBlockStart; x < look.filledLength; x += kBlockLength + kBlockGap)
        look.blocks.append(QRect(x, top, std::min(kBlockLength, look.filledLength - x), height));
    return look;
}

} // namespace lumeran
