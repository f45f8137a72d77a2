// Build tool: writes the program icon as PNG files for the desktop entry,
// lumeran-<size>.png for each size, into the folder given as argument.
#include "gui/artwork/Artwork.h"

#include <QDir>

#include <cstdio>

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
    return 0;
}
