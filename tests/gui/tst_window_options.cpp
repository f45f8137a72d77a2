// The program lumeran's command line: --help and --version answered without a window,
// in the interface language, and an unknown option refused.
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

// Each row of answers_data is one run of the window program as a child process: answers sets the
// locale for that run, then checks the exit code, that every expected piece appears somewhere in
// standard output, and that standard error contains the expected text.
class TestWindowOptions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answers_data();
    void answers();
};

void TestWindowOptions::answers_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("output");
    QTest::addColumn<QString>("errors");
    const QString english = u"en_US.UTF-8"_s;
    const QString french = u"fr_FR.UTF-8"_s;
    // The version line is built from LUMERAN_VERSION and is the same for English and French, so
    // the French row also expects the version line untranslated.
    const QStringList version{u"lumeran "_s + QStringLiteral(LUMERAN_VERSION) + u'\n'};
    QTest::newRow("--version") << english << QStringList{u"--version"_s} << 0 << version << QString();
    QTest::newRow("-v") << english << QStringList{u"-v"_s} << 0 << version << QString();
    QTest::newRow("French --version") << french << QStringList{u"--version"_s} << 0 << version << QString();
    // Help is checked by fragments, not as a whole: the program name after "Usage: " and the text
    // between fragments are never compared, only that each piece occurs.
    QTest::newRow("--help") << english << QStringList{u"--help"_s} << 0
                            << QStringList{u"Usage: "_s, u" [options]\n"_s,
                                           u"\nFinds Active Directory user objects and renames their CN from a formula,\n"
                                           "binding as the logged-on user, with their Kerberos ticket (kinit).\n"
                                           "Each rename pass keeps a journal, one file per pass, in the journal directory:\n"
                                           "  $XDG_STATE_HOME/lumeran/journal (else ~/.local/state/lumeran/journal)\n"_s,
                                           u"\nOptions:\n"_s, u"  -h, --help       Displays help on commandline options.\n"_s,
                                           u"  -v, --version    Displays version information.\n"_s,
                                           u"  --in-flight <N>  Keeps up to N renames in flight"_s}
                            << QString();
    // The French row passes the short form -h and expects French punctuation, such as the space in
    // "Usage : " and "Options :".
    QTest::newRow("French --help")
        << french << QStringList{u"-h"_s} << 0
        << QStringList{u"Usage : "_s,
                       u"\nTrouve les objets utilisateur de l'Active Directory et renomme leur CN d'apr\u00E8s une formule,\n"
                       "en se connectant comme l'utilisateur de la session, avec son ticket Kerberos (kinit).\n"_s,
                       u"\nOptions :\n"_s, u"  -v, --version    Affiche la version.\n"_s,
                       u"  --in-flight <N>  Garde jusqu'\u00E0 N renommages en cours"_s}
        << QString();
    // An empty output list here means standard output must be exactly empty (see the check after
    // the loop), and the refusal is looked for on standard error with exit code 1.
    QTest::newRow("unknown option") << english << QStringList{u"--bogus"_s} << 1 << QStringList{}
                                    << u"Unknown option 'bogus'."_s;
    QTest::newRow("French, unknown option") << french << QStringList{u"--bogus"_s} << 1 << QStringList{}
                                            << u"Option inconnue 'bogus'."_s;
}

void TestWindowOptions::answers()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QStringList, output);
    QFETCH(QString, errors);
    QProcess program;
    // The child gets a copy of the current environment with LC_ALL replaced, so the interface
    // language follows the row and not the machine running the test.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"LC_ALL"_s, locale);
    // The offscreen platform lets the window program start where no display is available.
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(LUMERAN_WINDOW_PATH), arguments);
    QVERIFY(program.waitForFinished(60000));
    // Comparing the exit status first keeps a crash from being reported as a wrong exit code.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);
    const QString shown = QString::fromUtf8(program.readAllStandardOutput());
    for (const QString& text : output)
        QVERIFY2(shown.contains(text), qPrintable(text + u" not in:\n"_s + shown));
    // Without this check, a row with no expected output would pass whatever was printed.
    if (output.isEmpty())
        QCOMPARE(shown, QString());
    const QString told = QString::fromUtf8(program.readAllStandardError());
    // Rows that expect no error text pass QString(), which every string contains, so those rows
    // put no constraint on standard error.
    QVERIFY2(told.contains(errors), qPrintable(told));
}

// The test itself needs no GUI application, since the window program runs in its own process.
QTEST_GUILESS_MAIN(TestWindowOptions)
#include "tst_window_options.moc"
