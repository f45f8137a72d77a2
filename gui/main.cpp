// The program lumeran: one window, shown until it is closed.
#include "gui/MainWindow.h"

#include <QApplication>

using namespace lumeran;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(LUMERAN_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("lumeran"));
    int status = 0;
    {
        TFichePrincipale window;
        window.show();
        status = QApplication::exec();
    }
    ClearDomainGlobals();
    return status;
}
