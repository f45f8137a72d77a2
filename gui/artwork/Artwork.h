// The program's own pictures, drawn in code: the 16 x 16 button picture (a gold
// box with a pale label) and the program icon.
#pragma once

#include <QIcon>
#include <QImage>

namespace lumeran {

// 16 x 16, 32 bits per pixel: the top row and the two outer columns on each side
// are transparent, every other pixel is opaque.
QImage ButtonPicture();

// The icon drawn at size x size pixels.
QImage ProgramIconImage(int size);

// The icon at the usual sizes, for the window and the desktop entry.
QIcon ProgramIcon();

} // namespace lumeran
