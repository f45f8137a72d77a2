/*
 * Draws the program's pictures with QPainter. One helper paints the gold box into a rectangle. The
 * button picture is that box alone, and the icon puts it in front of a blue tile bearing a log
 * sheet. The tile and sheet are drawn on a 64-unit grid scaled to the requested size. The box is
 * then drawn unscaled in whole pixels, so its edges stay sharp. ProgramIcon gathers several sizes
 * into one QIcon.
 */
#include "gui/artwork/Artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace lumeran {

namespace {

const QColor kGoldEdge(0x8A, 0x64, 0x0C);
const QColor kGoldLid(0xF5, 0xCE, 0x52);
const QColor kGoldLidLine(0xB0, 0x84, 0x18);
const QColor kGoldTop(0xEC, 0xBB, 0x36);
const QColor kGoldBottom(0xC8, 0x92, 0x1A);
const QColor kLabel(0xFF, 0xF7, 0xDC);
const QColor kLabelEdge(0xA8, 0x82, 0x2A);

// The box over the rectangle box, pixel-aligned, filling every pixel of it.
void DrawGoldBox(QPainter& p, const QRect& box)
{
    // A quarter of the height, never below one pixel; a 15-pixel box gets a 3-pixel lid.
    const int lidHeight = std::max(1, box.height() / 4);
    QLinearGradient body(box.topLeft(), box.bottomLeft());
    body.setColorAt(0, kGoldTop);
    body.setColorAt(1, kGoldBottom);
    p.fillRect(box, body);
    p.fillRect(QRect(box.left(), box.top(), box.width(), lidHeight), kGoldLid);
    p.fillRect(QRect(box.left(), box.top() + lidHeight, box.width(), std::max(1, box.height() / 15)), kGoldLidLine);

    // The label is half the box width and centred. For the 12 x 15 button box it is 6 x 3 at x 5,
    // y 5.
    const int labelWidth = box.width() / 2;
    const int labelHeight = std::max(2, box.height() / 5);
    const QRect label(box.left() + (box.width() - labelWidth) / 2, box.top() + lidHeight + box.height() / 8,
                      labelWidth, labelHeight);
    p.fillRect(label, kLabelEdge);
    p.fillRect(label.adjusted(1, 1, -1, -1), kLabel);

    // The border is painted last so it covers the rim of the lid, body and label. QRect's right()
    // and bottom() are the last pixel, hence the +1.
    const int edge = std::max(1, box.width() / 12);
    p.fillRect(QRect(box.left(), box.top(), box.width(), edge), kGoldEdge);
    p.fillRect(QRect(box.left(), box.bottom() - edge + 1, box.width(), edge), kGoldEdge);
    p.fillRect(QRect(box.left(), box.top(), edge, box.height()), kGoldEdge);
    p.fillRect(QRect(box.right() - edge + 1, box.top(), edge, box.height()), kGoldEdge);
}

} // namespace

QImage ButtonPicture()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // Columns 2 to 13 and rows 1 to 15 leave the top row and the two outer columns on each side
    // clear.
    DrawGoldBox(p, QRect(2, 1, 12, 15));
    return image;
}

QImage ProgramIconImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);

    // A blue tile with a white log sheet, the gold box in front of it.
    QPainterPath tile;
    tile.addRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    QLinearGradient sky(0, 2, 0, 62);
    sky.setColorAt(0, QColor(0xB8, 0xD6, 0xF4));
    sky.setColorAt(1, QColor(0x3E, 0x74, 0xB8));
    p.fillPath(tile, sky);
    p.setPen(QPen(QColor(0x2A, 0x52, 0x8A), 1.5));
    p.drawPath(tile);

    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(10, 8, 34, 40), 3, 3);
    const QColor lineColours[] = {QColor(0x00, 0x80, 0x00), QColor(0x80, 0x00, 0x80), QColor(0x00, 0x80, 0x80),
                                  QColor(0xFF, 0x00, 0x00), QColor(0x00, 0x80, 0x00)};
    for (int i = 0; i < 5; ++i) {
        p.setPen(QPen(lineColours[i], 3, Qt::SolidLine, Qt::RoundCap));
        // Odd lines end 8 units earlier, so the sheet's lines alternate in length.
        p.drawLine(QPointF(15, 15 + 7 * i), QPointF(39 - (i % 2) * 8, 15 + 7 * i));
    }

    p.setRenderHint(QPainter::Antialiasing, false);
    // The box is placed in device pixels without antialiasing, so its fills land on whole pixels.
    // At size 16 it is 7 x 7 at (7, 7).
    p.resetTransform();
    const int unit = std::max(1, size / 64);
    const QRect box(size * 30 / 64, size * 30 / 64, size * 28 / 64, size * 28 / 64);
    // The translucent shadow is offset down-right by one 64th of the size, at least one pixel.
    p.fillRect(box.translated(unit, unit), QColor(0, 0, 0, 60));
    DrawGoldBox(p, box);
    return image;
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(ProgramIconImage(size)));
    return icon;
}

} // namespace lumeran
