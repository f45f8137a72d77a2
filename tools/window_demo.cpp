// The demo: the real window, its users found by one click on Find once it is shown.
//   window_demo                 stays open until the window is closed
//   window_demo <picture.png>   saves the window after the search to the picture and quits
//   window_demo --pass FORMULA  then clicks Rename with that formula, prints "pass SECONDS"
//                               (the click's own time) and quits: the bench's window pass
// Run inside tests/fixtures/ad-domain (tests/fixtures/demo.sh does).
#include "commands/InterfaceLanguage.h"
#include "gui/widgets/GlowButton.h"
#include "gui/MainWindow.h"
#include "gui/WindowFonts.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

using namespace lumeran;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    RegisterWindowFonts();
    const bool pass = argc > 2 && QByteArray(argv[1]) == "--pass";
    const QString formula = pass ? QString::fromLocal8Bit(argv[2]) : QString();
    const QString picture = !pass && argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const InterfaceLanguage language;
    int status = 0;
    {
        TFichePrincipale window;
        window.show();
        QTimer::singleShot(0, &window, [&window, &picture, &status, pass, &formula] {
            window.BtnRechercher->click();
            if (pass) {
                window.CBCN->setEditText(formula);
                QElapsedTimer clock;
                clock.start();
                window.btnRenommer->click();
                std::printf("pass %.3f\n", double(clock.nsecsElapsed()) / 1e9);
                QCoreApplication::quit();
                return;
            }
            if (picture.isEmpty())
                return;
            if (!window.grab().save(picture)) {
                std::fprintf(stderr, "window_demo: cannot write %s\n", qPrintable(picture));
                status = 1;
            }
            QCoreApplication::quit();
        });
        const int loop = QApplication::exec();
        status = status ? status : loop;
    }
    ClearDomainGlobals();
    return status;
}
