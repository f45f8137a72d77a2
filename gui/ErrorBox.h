// How an error that escapes a command reaches the user: a critical message box
// titled with the program's name, the window staying as the command left it.
#pragma once

#include <QString>

class QWidget;

namespace lumeran {

// The program file's name up to its first ".", every character after the first
// one in lower case: "lumeran" for lumeran, "Lumeran" for LUMERAN.EXE.
QString ApplicationTitle(const QString& programFileName);

// The message, followed by "." when its last character lies above "." (U+002E).
QString ErrorBoxText(const QString& message);

// A critical box with an OK button, the title from the running program's file.
void ShowErrorBox(QWidget* parent, const QString& message);

} // namespace lumeran
