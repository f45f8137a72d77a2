// The program lumeran: one window, shown until it is closed.
#include "commands/Defaults.h"
#include "commands/InterfaceLanguage.h"
#include "directory/platform/SystemHelp.h"
#include "gui/MainWindow.h"
#include "gui/WindowFonts.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>

using namespace lumeran;

// Builds the application, reads the command line, then runs one window until it closes; the
// process exit status comes from the command-line check or from the event loop.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(LUMERAN_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("lumeran"));
    // Made before the help and option texts below are translated, and kept until main returns.
    const InterfaceLanguage language;

    // --help, --version and how many renames a pass keeps in flight: everything else is
    // chosen in the window.
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("lumeran", "Finds Active Directory user objects and renames their CN from a formula,\n"
                                               "binding as %1.\n"
                                               "Each rename pass keeps a journal, one file per pass, in the journal "
                                               "directory:\n"
                                               "%2")
            .arg(platform::LogonHelp(), platform::JournalDirectoryHelp()));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption inFlight(
        QStringLiteral("in-flight"),
        QCoreApplication::translate("lumeran", "Keeps up to N renames in flight on the connection during a rename "
                                               "pass (default %1); 1 sends each rename after the answer to the one "
                                               "before.")
            .arg(kDefaultRenamesInFlight),
        QStringLiteral("N"));
    parser.addOption(inFlight);
    // QCommandLineParser::process prints and exits on its own for --help, --version and unknown
    // options, so the code below runs only for a normal start.
    parser.process(app);
    // Without --in-flight the default is used and nothing is parsed. With it, ParseRenamesInFlight
    // decides, and an empty result means the value was refused.
    const std::optional<int> renamesInFlight
        = parser.isSet(inFlight) ? ParseRenamesInFlight(parser.value(inFlight)) : kDefaultRenamesInFlight;
    if (!renamesInFlight) {
        std::fputs(qPrintable(QCoreApplication::translate("lumeran", "--in-flight needs a whole number from 1 up") + u'\n'),
                   stderr);
        // A refused --in-flight value ends the program with status 2 before any window is made.
        return 2;
    }
    RegisterWindowFonts();

    int status = 0;
    {
        TFichePrincipale window;
        window.setRenamesInFlight(*renamesInFlight);
        window.show();
        status = QApplication::exec();
    }
    ClearDomainGlobals();
    return status;
}
