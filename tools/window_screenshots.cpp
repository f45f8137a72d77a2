// Writes pictures of the window for the README: after a search and after a rename
// pass, in the language that the locale of the environment chooses.
//   window_screenshots <file prefix>   writes <prefix>-search.png and <prefix>-rename.png
// Run inside tests/fixtures/ad-domain (tests/fixtures/screenshot.sh does).
#include "commands/InterfaceLanguage.h"
#include "gui/widgets/GlowButton.h"
#include "gui/logview/LogViewWidget.h"
#include "gui/MainWindow.h"
#include "gui/WindowFonts.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QTest>

#include <cstdio>

using namespace lumeran;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    RegisterWindowFonts();
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <file prefix>\n", argv[0]);
        return 2;
    }
    const QString prefix = QString::fromLocal8Bit(argv[1]);
    const InterfaceLanguage language;
    TFichePrincipale window;
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        return 1;

    const auto save = [&](const char* step) {
        QCoreApplication::processEvents();
        const QString file = prefix + QLatin1Char('-') + QLatin1String(step) + QStringLiteral(".png");
        if (!window.grab().save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return false;
        }
        std::printf("%s\n", qPrintable(file));
        return true;
    };

    window.BtnRechercher->click();
    if (!save("search"))
        return 1;
    window.CBCN->setCurrentIndex(1); // %USER_LAST_NAME% %USER_FIRST_NAME% (%USER_ID%)
    window.btnRenommer->click();
    // Down to the result lines, as the user would scroll.
    window.Memo->verticalScrollBar()->setValue(window.Memo->verticalScrollBar()->maximum());
    return save("rename") ? 0 : 1;
}
