/*
 * Registers the regular and bold Tahoma files found in a folder with Qt's application font
 * database, and skips files that are absent or that Qt rejects.
 */
#include "gui/WindowFonts.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>

namespace lumeran {

QStringList RegisterWindowFonts(const QString& folder)
{
    QStringList families;
    for (const char* name : {"tahoma.ttf", "tahomabd.ttf"}) {
        const QString file = QDir(folder).filePath(QString::fromLatin1(name));
        if (!QFile::exists(file))
            continue;
        const int id = QFontDatabase::addApplicationFont(file);
        if (id < 0)
            continue;
        // A family that the other file has already added is listed only once.
        for (const QString& family : QFontDatabase::applicationFontFamilies(id)) {
            if (!families.contains(family))
                families << family;
        }
    }
    return families;
}

} // namespace lumeran
