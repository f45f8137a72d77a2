// Writes pictures of the window for the README: after a search, a preview, a pass stopped
// with Escape, the undo's question and its end, and a whole rename pass, in the language
// that the locale of the environment chooses.
//   window_screenshots <file prefix>   writes <prefix>-search.png, -preview.png, -stopped.png,
//                                      -undo-question.png, -undo.png and -rename.png
// Run inside tests/fixtures/ad-domain (tests/fixtures/screenshot.sh does).
#include "commands/InterfaceLanguage.h"
#include "gui/widgets/GlowButton.h"
#include "gui/logview/LogViewWidget.h"
#include "gui/MainWindow.h"
#include "gui/widgets/ProgressBarWidget.h"
#include "gui/WindowFonts.h"

#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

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

    const auto toEnd = [&] { window.Memo->verticalScrollBar()->setValue(window.Memo->verticalScrollBar()->maximum()); };

    window.BtnRechercher->click();
    if (!save("search"))
        return 1;
    // Users who share a last name: the preview shows the clashes the directory predicts.
    window.CBCN->setEditText(QStringLiteral("%USER_LAST_NAME%"));
    window.BtnApercu->click();
    toEnd();
    if (!save("preview"))
        return 1;

    // A pass stopped with Escape a third of the way, then undone from the window.
    window.BtnRechercher->click();
    window.CBCN->setCurrentIndex(1); // %USER_LAST_NAME% %USER_FIRST_NAME% (%USER_ID%)
    QTimer escape;
    escape.setInterval(0);
    QObject::connect(&escape, &QTimer::timeout, [&] {
        if (window.ProgressBar->position() * 3 < window.ProgressBar->maximum())
            return;
        escape.stop();
        QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    });
    escape.start();
    window.setRenamesInFlight(1);
    window.btnRenommer->click();
    toEnd();
    if (!save("stopped"))
        return 1;
    bool questionSaved = false;
    QTimer questionWatch;
    questionWatch.setInterval(50);
    QObject::connect(&questionWatch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            // No journal to undo: the pass sent nothing before it stopped.
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        questionWatch.stop();
        const QString file = prefix + QStringLiteral("-undo-question.png");
        questionSaved = box->grab().save(file);
        std::printf("%s\n", qPrintable(file));
        for (QAbstractButton* button : box->buttons()) {
            if (box->buttonRole(button) == QMessageBox::AcceptRole)
                button->click(); // "Undo the pass"
        }
    });
    questionWatch.start();
    window.BtnAnnuler->click();
    toEnd();
    if (!questionSaved || !save("undo"))
        return 1;

    window.BtnRechercher->click();
    window.btnRenommer->click();
    // Down to the result lines, as the user would scroll.
    toEnd();
    return save("rename") ? 0 : 1;
}
