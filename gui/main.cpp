// The program lumeran: one window, shown until it is closed.
#include "commands/InterfaceLanguage.h"
#include "gui/MainWindow.h"
#include "gui/WindowFonts.h"

#include <QApplication>
#include <QCommandLineParser>

using namespace lumeran;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(LUMERAN_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("lumeran"));
    const InterfaceLanguage language;

    // Only --help and --version: everything else is chosen in the window.
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "lumeran", "Finds Active Directory user objects and renames their CN from a formula."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(app);
    RegisterWindowFonts();

    int status = 0;
    {
        TFichePrincipale window;
        window.show();
        status = QApplication::exec();
    }
    ClearDomainGlobals();
    return status;
}
