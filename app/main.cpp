// The program lumeran: one window, shown until it is closed.
//
// Two environment variables exist for the demo and the screenshots only:
// LUMERAN_DEMO_CLICK_FIND=1 clicks Find once the window is shown;
// LUMERAN_SCREENSHOT=file.png then saves the window to that file and quits.
#include "app/MainWindow.h"
#include "app/GlowButton.h"

#include <QApplication>
#include <QTimer>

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

        const bool clickFind = qEnvironmentVariable("LUMERAN_DEMO_CLICK_FIND") == QLatin1String("1");
        const QString screenshot = qEnvironmentVariable("LUMERAN_SCREENSHOT");
        if (clickFind || !screenshot.isEmpty()) {
            QTimer::singleShot(0, &window, [&window, clickFind, screenshot] {
                if (clickFind)
                    window.BtnRechercher->click();
                if (!screenshot.isEmpty()) {
                    window.grab().save(screenshot);
                    QCoreApplication::quit();
                }
            });
        }
        status = QApplication::exec();
    }
    ClearDomainGlobals();
    return status;
}
