// The faces the window shows: Wine's Tahoma registered from fonts-wine, Courier New
// through fonts-liberation2's fontconfig alias, and the fallbacks where a face is missing.
#include "gui/MainWindow.h"
#include "gui/WindowFonts.h"
#include "gui/logview/LogViewWidget.h"
#include "tests/support/FakePlatform.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace lumeran;
using namespace lumeran::testing;
using namespace Qt::StringLiterals;

namespace {

// The family the window's own font resolves to on this machine.
QString WindowFamily()
{
    FakeKernel kernel;
    FakeNetwork network;
    platform::ScopedPlatform<platform::KernelServices> kernelScope{kernel};
    platform::ScopedPlatform<platform::NetworkManagement> networkScope{network};
    TFichePrincipale window;
    return QFontInfo(window.font()).family();
}

} // namespace

class TestWindowFonts : public QObject {
    Q_OBJECT
private slots:
    // Runs first: nothing is registered yet, so the window shows its fallback.
    void withoutWineFontsTheCondensedFallbackApplies()
    {
        QTemporaryDir empty;
        QVERIFY(RegisterWindowFonts(empty.path()).isEmpty());
        QCOMPARE(WindowFamily(), u"DejaVu Sans Condensed"_s);
    }

    void wineTahomaIsRegisteredAndTheWindowUsesIt()
    {
        QVERIFY2(QFile::exists(QString::fromLatin1(kWineFontFolder) + u"/tahoma.ttf"_s),
                 "fonts-wine is not installed (deps/debian-packages.txt lists it)");
        QCOMPARE(RegisterWindowFonts(), QStringList{u"Tahoma"_s});
        QCOMPARE(WindowFamily(), u"Tahoma"_s);
        QVERIFY(QFontDatabase::styles(u"Tahoma"_s).contains(u"Bold"_s));
    }

    // fontconfig answers "Courier New" with its metric twin from fonts-liberation2.
    void theLogViewGetsCourierNewsMetricTwin()
    {
        const QFontInfo info(LogViewWidget::monospaceFont(11));
        QCOMPARE(info.family(), u"Liberation Mono"_s);
        QVERIFY(info.fixedPitch());
    }
};

QTEST_MAIN(TestWindowFonts)
#include "tst_windowfonts.moc"
