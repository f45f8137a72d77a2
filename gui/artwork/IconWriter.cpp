// Build tool: writes the program icon, drawn by the artwork code, into the folder given
// as argument: lumeran-<size>.png for each size of the Linux desktop's icon theme, and
// lumeran.ico for the Windows programs' resources, with every size Windows asks for.
#include "gui/artwork/Artwork.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QtEndian>

#include <cstdio>
#include <vector>

namespace {

void AppendLe16(QByteArray& out, quint16 value)
{
    const quint16 le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&le), sizeof le);
}

void AppendLe32(QByteArray& out, quint32 value)
{
    const quint32 le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&le), sizeof le);
}

// One icon image as an ICO entry holds it: a 32-bit DIB (height doubled for the mask,
// rows bottom-up, alpha kept) followed by its 1-bit AND mask, which only programs that
// ignore the alpha read.
QByteArray DibEntry(const QImage& argb)
{
    const QImage image = argb.convertToFormat(QImage::Format_ARGB32);
    const int size = image.width();
    const int maskStride = ((size + 31) / 32) * 4;
    QByteArray out;
    AppendLe32(out, 40);           // BITMAPINFOHEADER
    AppendLe32(out, size);
    AppendLe32(out, 2 * size);     // colour rows and mask rows
    AppendLe16(out, 1);            // planes
    AppendLe16(out, 32);           // bits per pixel
    AppendLe32(out, 0);            // BI_RGB
    AppendLe32(out, size * size * 4 + maskStride * size);
    AppendLe32(out, 0);
    AppendLe32(out, 0);
    AppendLe32(out, 0);
    AppendLe32(out, 0);
    for (int y = size - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < size; ++x)
            AppendLe32(out, row[x]); // ARGB32 in memory order is B, G, R, A as the DIB wants
    }
    for (int y = size - 1; y >= 0; --y) {
        QByteArray mask(maskStride, '\0');
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < size; ++x) {
            if (qAlpha(row[x]) == 0)
                mask[x / 8] = char(mask[x / 8] | (0x80 >> (x % 8)));
        }
        out.append(mask);
    }
    return out;
}

// The 256-pixel image as PNG, as Windows' own icons keep it (a DIB of that size would
// be 256 KB for no gain); the smaller ones as DIBs, which every reader takes.
QByteArray PngEntry(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

bool WriteIco(const QString& file, const std::vector<int>& sizes)
{
    std::vector<QByteArray> entries;
    for (int size : sizes) {
        const QImage image = lumeran::ProgramIconImage(size);
        entries.push_back(size >= 256 ? PngEntry(image) : DibEntry(image));
    }
    QByteArray out;
    AppendLe16(out, 0); // reserved
    AppendLe16(out, 1); // icon
    AppendLe16(out, quint16(sizes.size()));
    quint32 offset = 6 + 16 * quint32(sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        const int size = sizes[i];
        out.append(char(size >= 256 ? 0 : size)); // 0 stands for 256
        out.append(char(size >= 256 ? 0 : size));
        out.append(char(0)); // no palette
        out.append(char(0));
        AppendLe16(out, 1);  // planes
        AppendLe16(out, 32); // bits per pixel
        AppendLe32(out, quint32(entries[i].size()));
        AppendLe32(out, offset);
        offset += quint32(entries[i].size());
    }
    for (const QByteArray& entry : entries)
        out.append(entry);
    QFile ico(file);
    return ico.open(QIODevice::WriteOnly) && ico.write(out) == out.size() && ico.flush();
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QString file = folder.filePath(QStringLiteral("lumeran-%1.png").arg(size));
        if (!lumeran::ProgramIconImage(size).save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    // Windows picks the size nearest its need (small icons, taskbar, Explorer's views at
    // 100 to 250 % scaling), so each of those is drawn rather than scaled from another.
    const QString ico = folder.filePath(QStringLiteral("lumeran.ico"));
    if (!WriteIco(ico, {16, 20, 24, 32, 40, 48, 64, 96, 128, 256})) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(ico));
        return 1;
    }
    return 0;
}
