// What the progress bar draws for a position, a maximum and a size: the percentage,
// its colour band and the blocks. Pure, so that the painting has nothing to decide.
#pragma once

#include <QColor>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

namespace lumeran {

enum class ProgressBand { Green, Yellow, Orange, Red };

struct ProgressLook {
    int percent = 0;
    ProgressBand band = ProgressBand::Green;
    QColor strong; // lower half of each block
    QColor light;  // upper half of each block
    int filledLength = 0;
    QList<QRect> blocks; // whole blocks; the upper half is blockSplitY - top high
    int blockSplitY = 0;
    QString text; // "42%"
};

// numerator / denominator rounded to the nearest integer, ties to the even one.
// denominator > 0.
qint64 RoundHalfToEven(qint64 numerator, qint64 denominator);

ProgressBand BandForPercent(int percent);

// 100 * position / maximum (0 when the maximum is not positive), the band of that
// percentage, and blocks 7 pixels long with 2-pixel gaps from x = 2 up to the filled
// length percent * (width - 2) / 100, 2 pixels clear of the top and bottom edges.
ProgressLook ComputeProgressLook(int position, int maximum, QSize size);

} // namespace lumeran
