/*
 * Shapes an error into a critical message box: the title is the program file's name before its
 * first dot, lowered after its first letter, and the message gains a final dot.
 */
#include "gui/ErrorBox.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace lumeran {

QString ApplicationTitle(const QString& programFileName)
{
    const QString name = programFileName.section(u'.', 0, 0);
    if (name.isEmpty())
        return name;
    return name.first(1) + name.sliced(1).toLower();
}

QString ErrorBoxText(const QString& message)
{
    // A last character at or below U+002E stops the dot: "Done!" ('!' is U+0021) stays as it is,
    // while "failed" becomes "failed.".
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

void ShowErrorBox(QWidget* parent, const QString& message)
{
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    QMessageBox::critical(parent, ApplicationTitle(program), ErrorBoxText(message), QMessageBox::Ok);
}

} // namespace lumeran
