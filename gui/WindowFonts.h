// The faces the window asks for that Debian installs outside fontconfig's search path:
// Wine's metric-compatible Tahoma (fonts-wine), registered for this process only.
#pragma once

#include <QStringList>

namespace lumeran {

// Where Wine's Tahoma files are installed.
inline constexpr const char* kWineFontFolder = "/usr/share/wine/fonts";

// Registers tahoma.ttf and tahomabd.ttf of the folder, those that exist, with the
// application's font database; without them the window's fallback faces apply.
// Returns the families the files added. Needs a QGuiApplication.
QStringList RegisterWindowFonts(const QString& folder = QString::fromLatin1(kWineFontFolder));

} // namespace lumeran
