#include "commands/InterfaceLanguage.h"

#include "directory/Environment.h"
#include "directory/platform/SystemServices.h"

#include <QCoreApplication>

#include <stdexcept>

namespace lumeran {

namespace {

// Qt's own texts that the programs show (the command-line parser's help and errors):
// listed here so that the French catalogue carries them too.
[[maybe_unused]] const char* const kQtTexts[] = {
    QT_TRANSLATE_NOOP("QCommandLineParser", "Displays help on commandline options."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Displays help including Qt specific options."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Displays version information."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unknown option '%1'."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unknown options: %1."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Missing value after '%1'."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unexpected value after '%1'."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "[options]"),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Usage: %1"),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Options:"),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Arguments:"),
};

} // namespace

bool IsFrenchLocale()
{
    return GetLocaleString(platform::kLocaleSAbbrevLangName).startsWith(QStringLiteral("FR"), Qt::CaseSensitive);
}

InterfaceLanguage::InterfaceLanguage()
{
    // Without the application object, Qt would drop the catalogue without a word.
    if (!QCoreApplication::instance())
        throw std::logic_error("the interface language is chosen once the application object exists");
    if (!IsFrenchLocale())
        return;
    // Both catalogues are compiled into every program: failing to load one is a build fault.
    const auto load = [](const QString& catalogue) {
        auto translator = std::make_unique<QTranslator>();
        if (!translator->load(catalogue))
            throw std::runtime_error("the French texts are missing from the program");
        QCoreApplication::installTranslator(translator.get());
        return translator;
    };
    // The one installed last is asked first.
    qtTranslator_ = load(QStringLiteral(":/i18n/qtbase_fr.qm"));
    translator_ = load(QStringLiteral(":/i18n/lumeran_fr.qm"));
}

} // namespace lumeran
