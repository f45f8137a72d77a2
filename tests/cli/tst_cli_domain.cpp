// lumeran-cli against the real AD domain controller of the fixture: its options, help
// and usage errors in both languages, a search, a rename pass and a second one, names
// with commas, an ordinary user's refused renames, a controller that stops, freezes or
// drops packets in the middle of a pass or of a search (each ends within a bound, and a
// pass after it finishes), searches that fail and say why, NUL and line breaks in values
// and record files, names beyond U+FFFF, line breaks in a formula, record files and
// journals in the encodings Windows tools write and in ones that are refused; searches and
// renames over TLS, and a server certificate the client does not trust.
#include "tests/support/CliProcess.h"
#include "tests/support/ControllerFault.h"
#include "tests/support/TestDomain.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace lumeran::testing;
using namespace Qt::StringLiterals;

namespace {

// The variables are set for this run only (KRB5CCNAME, LC_ALL).
CliRun RunCli(const QStringList& arguments, const QString& input = {}, const QMap<QString, QString>& variables = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (auto it = variables.cbegin(); it != variables.cend(); ++it)
        environment.insert(it.key(), it.value());
    return RunCliProcess(QStringLiteral(LUMERAN_CLI_PATH), arguments, input, environment);
}

const QString kSeparator(112, u'#');

// The text's bytes as a tool saves it: "UTF-8", "UTF-8 BOM", "UTF-16LE BOM" and
// "UTF-16BE BOM" (with CR LF, as Notepad and PowerShell write them), "cp1252" (Windows'
// ANSI code page for Western Europe: Latin-1 for the letters used here).
QByteArray Encoded(QString text, const QString& encoding)
{
    if (encoding.startsWith(u"UTF-16"_s)) {
        text.replace(u'\n', u"\r\n"_s);
        const bool little = encoding.startsWith(u"UTF-16LE"_s);
        QStringEncoder encoder(little ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE);
        return (little ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF")) + QByteArray(encoder(text));
    }
    if (encoding == u"cp1252"_s)
        return text.toLatin1();
    return (encoding == u"UTF-8 BOM"_s ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + text.toUtf8();
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList Sorted(QStringList lines)
{
    lines.sort();
    return lines;
}

// How long a pass or a search may take once the controller stopped answering.
constexpr int kBoundMs = 90000;

} // namespace

class TestCliDomain : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void usage();
    void helpAndVersion_data();
    void helpAndVersion();
    void helpSaysWhatTheSystemDoes_data();
    void helpSaysWhatTheSystemDoes();
    void usageErrors_data();
    void usageErrors();
    void optionForms();
    void searchListsOneRecordLinePerUser();
    void searchStoreGivesTheSameLines_data();
    void searchStoreGivesTheSameLines();
    void renamePassAndASecondPass();
    void commaInTheFormula();
    void ordinaryUserIsRefused();
    void controllerGoesAwayDuringAPass_data();
    void controllerGoesAwayDuringAPass();
    void searchFailuresAreTold_data();
    void searchFailuresAreTold();
    void controllerLostDuringTheSearch_data();
    void controllerLostDuringTheSearch();
    void nulAndLineBreaksFromValuesAndFiles();
    void namesBeyondTheBasicPlaneAreUnchangedOnASecondPass();
    void lineBreaksInTheFormulaStayInTheDn();
    void separatorsInAFoundDnStayInTheLine();
    void recordFileEncodings_data();
    void recordFileEncodings();
    void searchOverTls_data();
    void searchOverTls();
    void renameOverTls();

private:
    CliRun search(const QString& ccache = {});
    TestDomain domain_;
};

void TestCliDomain::initTestCase()
{
    domain_ = TestDomain::fromEnvironment();
    if (domain_.server.isEmpty())
        QSKIP("needs the AD domain fixture (tests/fixtures/ad-domain)");
}

CliRun TestCliDomain::search(const QString& ccache)
{
    QMap<QString, QString> variables;
    if (!ccache.isEmpty())
        variables.insert(u"KRB5CCNAME"_s, ccache);
    return RunCli({u"search"_s}, {}, variables);
}

void TestCliDomain::usage()
{
    const CliRun help = RunCli({u"--help"_s});
    QCOMPARE(help.exitCode, 0);
    QVERIFY(help.lines.join(u'\n').contains(u"lumeran-cli search"_s));
    QVERIFY(help.lines.join(u'\n').contains(u"--dry-run"_s));
    for (const QStringList& bad : {QStringList{}, QStringList{u"rename"_s}, QStringList{u"search"_s, u"--scope"_s, u"all"_s},
                                   QStringList{u"search"_s, u"--port"_s, u"x"_s}, QStringList{u"frobnicate"_s}}) {
        const CliRun run = RunCli(bad);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.errors.contains(u"usage"_s));
    }
    // An empty input is an empty log: nothing at all happens, not even the separator.
    const CliRun empty = RunCli({u"rename"_s, u"--formula"_s, u"%USER_ID%"_s}, QString());
    QCOMPARE(empty.exitCode, 0);
    QCOMPARE(empty.lines, QStringList());
    const CliRun missing = RunCli({u"rename"_s, u"--formula"_s, u"%USER_ID%"_s, u"/nonexistent/users.txt"_s});
    QCOMPARE(missing.exitCode, 1);
    QVERIFY(missing.errors.contains(u"/nonexistent/users.txt"_s));
}

void TestCliDomain::helpAndVersion_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("shown");
    const QString english = u"en_US.UTF-8"_s;
    const QString french = u"fr_FR.UTF-8"_s;
    const QString version = u"lumeran-cli "_s + QStringLiteral(LUMERAN_VERSION);
    const QStringList everything{u"usage: lumeran-cli search [options]"_s, u"lumeran-cli --help | --version"_s,
                                 u"  --scope S    base, one or sub (default: sub)"_s,
                                 u"  --dry-run    change nothing"_s};
    QTest::newRow("--help") << english << QStringList{u"--help"_s} << everything;
    QTest::newRow("-h") << english << QStringList{u"-h"_s} << everything;
    QTest::newRow("help") << english << QStringList{u"help"_s} << everything;
    QTest::newRow("search --help") << english << QStringList{u"search"_s, u"--help"_s}
                                   << QStringList{u"usage: lumeran-cli search [--server S]"_s,
                                                  u"  --port N     LDAP port of the search (default 389)"_s,
                                                  u"  --filter F   LDAP filter (default: (ObjectClass=user))"_s};
    QTest::newRow("rename -h") << english << QStringList{u"rename"_s, u"-h"_s}
                               << QStringList{u"usage: lumeran-cli rename --formula F"_s, u"--dry-run"_s};
    QTest::newRow("--version") << english << QStringList{u"--version"_s} << QStringList{version};
    QTest::newRow("-v") << english << QStringList{u"-v"_s} << QStringList{version};
    QTest::newRow("French --help") << french << QStringList{u"--help"_s}
                                   << QStringList{u"usage : lumeran-cli search [options]"_s,
                                                  u"        lumeran-cli rename --formula F [options] [FICHIER]"_s,
                                                  u"  --dry-run    ne change rien"_s};
    QTest::newRow("French search --help") << french << QStringList{u"search"_s, u"--help"_s}
                                          << QStringList{u"  --port N     port LDAP de la recherche (d\u00E9faut 389)"_s,
                                                         u"  --filter F   filtre LDAP (d\u00E9faut : (ObjectClass=user))"_s,
                                                         u"sont signal\u00E9s sur la sortie d'erreur"_s};
    QTest::newRow("French --version") << french << QStringList{u"--version"_s} << QStringList{version};
}

void TestCliDomain::helpAndVersion()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, shown);
    const CliRun run = RunCli(arguments, {}, {{u"LC_ALL"_s, locale}});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.errors, QString());
    const QString output = run.lines.join(u'\n');
    for (const QString& text : shown)
        QVERIFY2(output.contains(text), qPrintable(text + u" not in:\n"_s + output));
}

void TestCliDomain::helpSaysWhatTheSystemDoes_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("debian");  // shown by the Debian program, never by the Windows one
    QTest::addColumn<QStringList>("windows"); // and the other way round
    const QString english = u"en_US.UTF-8"_s;
    const QString french = u"fr_FR.UTF-8"_s;
    const QStringList stopDebian{u"SIGINT or SIGTERM stops the pass"_s,
                                 u"the exit status is 130 (SIGINT) or 143 (SIGTERM)."_s};
    const QStringList stopWindows{u"Ctrl+C or Ctrl+Break stops the pass"_s, u"and the exit status is 130. Closing"_s,
                                  u"Closing the console window stops it"_s};
    QTest::newRow("--help") << english << QStringList{u"--help"_s}
                            << QStringList{u"\n  $XDG_STATE_HOME/lumeran/journal (else ~/.local/state/lumeran/journal)\n"_s,
                                           u"Every command binds as the logged-on user, with their Kerberos ticket"_s}
                                   + stopDebian
                            << QStringList{u"\n  %LOCALAPPDATA%\\Lumeran\\journal\n"_s,
                                           u"Every command binds as the logged-on Windows user (no name"_s}
                                   + stopWindows;
    QTest::newRow("search --help") << english << QStringList{u"search"_s, u"--help"_s}
                                   << QStringList{u"Binds as the logged-on user, with their Kerberos ticket (kinit)."_s}
                                   << QStringList{u"Binds as the logged-on Windows user"_s};
    QTest::newRow("rename --help") << english << QStringList{u"rename"_s, u"--help"_s} << stopDebian << stopWindows;
    QTest::newRow("undo --help") << english << QStringList{u"undo"_s, u"--help"_s} << stopDebian << stopWindows;
    QTest::newRow("French --help")
        << french << QStringList{u"--help"_s}
        << QStringList{u"\n  $XDG_STATE_HOME/lumeran/journal (sinon ~/.local/state/lumeran/journal)\n"_s,
                       u"Chaque commande se connecte comme l'utilisateur de la session, avec son ticket Kerberos"_s}
        << QStringList{u"\n  %LOCALAPPDATA%\\Lumeran\\journal\n"_s,
                       u"Chaque commande se connecte comme l'utilisateur Windows de la session"_s};
    QTest::newRow("French rename --help")
        << french << QStringList{u"rename"_s, u"--help"_s}
        << QStringList{u"SIGINT ou SIGTERM arr\u00EAte le passage"_s, u"130 (SIGINT) ou 143 (SIGTERM)"_s}
        << QStringList{u"Ctrl+C ou Ctrl+Pause arr\u00EAte le passage"_s, u"Fermer la fen\u00EAtre de la\nconsole"_s};
}

// Each system's program speaks of its own journal directory, stop keys and logon:
// the Windows one runs in place of the Debian one under Wine (LUMERAN_WINE_CLI_EXE).
void TestCliDomain::helpSaysWhatTheSystemDoes()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, debian);
    QFETCH(QStringList, windows);
    const bool onWindows = !qEnvironmentVariable("LUMERAN_WINE_CLI_EXE").isEmpty();
    const CliRun run = RunCli(arguments, {}, {{u"LC_ALL"_s, locale}});
    QCOMPARE(run.exitCode, 0);
    const QString output = run.lines.join(u'\n');
    for (const QString& text : onWindows ? windows : debian)
        QVERIFY2(output.contains(text), qPrintable(text + u" not in:\n"_s + output));
    for (const QString& text : onWindows ? debian : windows)
        QVERIFY2(!output.contains(text), qPrintable(text + u" in:\n"_s + output));
    for (const QString& other : onWindows ? QStringList{u"SIGTERM"_s, u"XDG_STATE_HOME"_s, u"Kerberos"_s}
                                          : QStringList{u"Ctrl+"_s, u"LOCALAPPDATA"_s, u"Windows user"_s}) {
        QVERIFY2(!output.contains(other), qPrintable(other + u" in:\n"_s + output));
    }
}

void TestCliDomain::usageErrors_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("usage");
    const QString english = u"en_US.UTF-8"_s;
    const QString french = u"fr_FR.UTF-8"_s;
    const QString general = u"usage: lumeran-cli search [options]"_s;
    const QString search = u"usage: lumeran-cli search [--server S]"_s;
    const QString rename = u"usage: lumeran-cli rename --formula F"_s;
    QTest::newRow("no command") << english << QStringList{} << u"a command is needed"_s << general;
    QTest::newRow("unknown command") << english << QStringList{u"frobnicate"_s} << u"unknown command frobnicate"_s
                                     << general;
    QTest::newRow("unknown option before the command") << english << QStringList{u"--frob"_s, u"search"_s}
                                                       << u"unknown option --frob"_s << general;
    QTest::newRow("unknown search option") << english << QStringList{u"search"_s, u"--frob"_s}
                                           << u"unknown option --frob"_s << search;
    QTest::newRow("unknown short option") << english << QStringList{u"search"_s, u"-x"_s} << u"unknown option -x"_s
                                          << search;
    QTest::newRow("port without value") << english << QStringList{u"search"_s, u"--port"_s}
                                        << u"--port needs a value"_s << search;
    QTest::newRow("port not a number") << english << QStringList{u"search"_s, u"--port"_s, u"x"_s}
                                       << u"the port must be a number"_s << search;
    QTest::newRow("unknown scope") << english << QStringList{u"search"_s, u"--scope"_s, u"all"_s}
                                   << u"the scope is base, one or sub"_s << search;
    QTest::newRow("search takes no file") << english << QStringList{u"search"_s, u"users.txt"_s}
                                          << u"unexpected argument users.txt"_s << search;
    QTest::newRow("rename without formula") << english << QStringList{u"rename"_s} << u"--formula is required"_s
                                            << rename;
    QTest::newRow("formula without value") << english << QStringList{u"rename"_s, u"--formula"_s}
                                           << u"--formula needs a value"_s << rename;
    QTest::newRow("two files") << english << QStringList{u"rename"_s, u"--formula"_s, u"%ID%"_s, u"a"_s, u"b"_s}
                               << u"only one FILE may be given"_s << rename;
    QTest::newRow("value given to a flag") << english
                                           << QStringList{u"rename"_s, u"--dry-run=yes"_s, u"--formula"_s, u"%ID%"_s}
                                           << u"Unexpected value after '--dry-run'."_s << rename;
    QTest::newRow("French, no command") << french << QStringList{} << u"une commande est n\u00E9cessaire"_s
                                        << u"usage : lumeran-cli search [options]"_s;
    QTest::newRow("French, unknown option") << french << QStringList{u"search"_s, u"--frob"_s}
                                            << u"option inconnue --frob"_s << u"usage : lumeran-cli search [--server S]"_s;
    QTest::newRow("French, value given to a flag")
        << french << QStringList{u"rename"_s, u"--dry-run=oui"_s, u"--formula"_s, u"%ID%"_s}
        << u"Valeur inattendue apr\u00E8s '--dry-run'."_s << u"usage : lumeran-cli rename --formula F"_s;
}

void TestCliDomain::usageErrors()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, arguments);
    QFETCH(QString, problem);
    QFETCH(QString, usage);
    const CliRun run = RunCli(arguments, {}, {{u"LC_ALL"_s, locale}});
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.lines, QStringList());
    QVERIFY2(run.errors.startsWith(u"lumeran-cli: "_s + problem + u'\n' + usage), qPrintable(run.errors));
}

void TestCliDomain::optionForms()
{
    const QString line = u"Mr;John;Doe;jdoe;CN=jdoe,"_s + domain_.base;
    // --name=value as well as --name value.
    const CliRun joined = RunCli({u"search"_s, u"--server="_s + domain_.server, u"--base=CN=jdoe,"_s + domain_.base,
                                  u"--scope=base"_s, u"--port=389"_s});
    QCOMPARE(joined.exitCode, 0);
    QCOMPARE(joined.lines, QStringList{line});
    // "-" is standard input; after "--" an argument is a file even when it starts with "-".
    const CliRun dash = RunCli({u"rename"_s, u"--dry-run"_s, u"--formula"_s, u"X %USER_ID%"_s, u"-"_s}, line);
    QCOMPARE(dash.exitCode, 0);
    QCOMPARE(dash.lines, (QStringList{kSeparator, u"[MOVING] \"CN=jdoe,"_s + domain_.base + u"\" -> \"CN=X jdoe,"_s
                                                      + domain_.base + u'"'}));
    const CliRun afterDashes = RunCli({u"rename"_s, u"--formula"_s, u"%USER_ID%"_s, u"--"_s, u"--users.txt"_s});
    QCOMPARE(afterDashes.exitCode, 1);
    QVERIFY2(afterDashes.errors.contains(u"cannot read --users.txt"_s), qPrintable(afterDashes.errors));
}

void TestCliDomain::searchListsOneRecordLinePerUser()
{
    // No option: the server and the base come from the logon environment and the domain.
    const CliRun run = search();
    QCOMPARE(run.exitCode, 0);
    const QStringList serverOrder = TestDomain::ldapsearchDns(domain_.base, u"(ObjectClass=user)"_s);
    QCOMPARE(run.lines.size(), serverOrder.size());
    for (int i = 0; i < run.lines.size(); ++i) {
        QCOMPARE(run.lines.at(i).count(u';'), 4);
        QVERIFY(run.lines.at(i).endsWith(u';' + serverOrder.at(i)));
    }
    QVERIFY(run.lines.contains(u"Mr;John;Doe;jdoe;CN=jdoe,"_s + domain_.base));
    QVERIFY(run.lines.contains(u"Dr;Jane;Doe;jane.doe;CN=Doe\\, Jane,"_s + domain_.base));
    QVERIFY(run.lines.contains(u"R&D  Lab;Marie;Labb\u00E9;mlab;CN=mlab,"_s + domain_.base));
    QVERIFY(run.lines.contains(u"Head of IT;Multi;Line;mline;CN=ml,"_s + domain_.base));
    QVERIFY(run.lines.contains(u"Ms;Zo\u00EB;\u00D8ster;zoster;CN=Zo\u00EB \u00D8ster,"_s + domain_.base));
    QVERIFY(run.lines.contains(u";;;bare;CN=bare,"_s + domain_.base));
    QVERIFY(run.lines.contains(u";Semi;Colon;semi;CN=Semi\\3BColon,"_s + domain_.base));

    const CliRun none = RunCli({u"search"_s, u"--filter"_s, u"(sAMAccountName=nobody)"_s});
    QCOMPARE(none.lines, QStringList{u"No items found !"_s});
    const CliRun oneLevel = RunCli({u"search"_s, u"--server"_s, domain_.server, u"--base"_s, u"CN=jdoe,"_s + domain_.base,
                                    u"--scope"_s, u"base"_s});
    QCOMPARE(oneLevel.lines, QStringList{u"Mr;John;Doe;jdoe;CN=jdoe,"_s + domain_.base});
}

void TestCliDomain::searchStoreGivesTheSameLines_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("storeBytes");
    QTest::addColumn<bool>("ordinaryUser");
    const QString base = qEnvironmentVariable("LUMERAN_TEST_BASE");
    const QString domain = qEnvironmentVariable("LUMERAN_TEST_DOMAIN_DN");
    QTest::newRow("every object held") << base << QString() << false;
    // Past the bound the objects the search fetched but did not keep are read from the server.
    QTest::newRow("a few objects held") << base << u"3000"_s << false;
    QTest::newRow("an ordinary user") << base << QString() << true;
    // The whole domain: the built-in accounts and the controller, which the ordinary
    // user sees less of than the Administrator.
    QTest::newRow("the domain, an ordinary user") << domain << QString() << true;
    QTest::newRow("the domain, a few objects held") << domain << u"3000"_s << true;
}

void TestCliDomain::searchStoreGivesTheSameLines()
{
    QFETCH(QString, base);
    QFETCH(QString, storeBytes);
    QFETCH(bool, ordinaryUser);
    QMap<QString, QString> variables;
    if (ordinaryUser)
        variables.insert(u"KRB5CCNAME"_s, domain_.userCcache);
    const QStringList arguments{u"search"_s, u"--base"_s, base};
    variables.insert(u"LUMERAN_SEARCH_STORE_BYTES"_s, u"0"_s);
    const CliRun withoutStore = RunCli(arguments, {}, variables);
    QCOMPARE(withoutStore.exitCode, 0);
    QVERIFY(withoutStore.lines.size() > domain_.users.size());
    if (storeBytes.isEmpty())
        variables.remove(u"LUMERAN_SEARCH_STORE_BYTES"_s);
    else
        variables.insert(u"LUMERAN_SEARCH_STORE_BYTES"_s, storeBytes);
    const CliRun withStore = RunCli(arguments, {}, variables);
    QCOMPARE(withStore.exitCode, 0);
    QCOMPARE(withStore.lines, withoutStore.lines);
    QCOMPARE(withStore.errors, withoutStore.errors);
}

void TestCliDomain::renamePassAndASecondPass()
{
    const QString formula = u"%USER_LAST_NAME% %USER_FIRST_NAME% (%USER_ID%)"_s;
    const CliRun before = search();
    const CliRun pass = RunCli({u"rename"_s, u"--formula"_s, formula}, before.lines.join(u'\n'));
    QCOMPARE(pass.exitCode, 0);
    QCOMPARE(pass.lines.first(), kSeparator);
    QCOMPARE(Matching(pass.lines, u"[ERROR]"_s), QStringList());
    QCOMPARE(Matching(pass.lines, u"[OK]"_s).size(), before.lines.size());
    QVERIFY(pass.lines.contains(u"[OK]     \"CN=Doe John (jdoe),"_s + domain_.base + u'"'));
    QVERIFY(pass.lines.contains(u"[OK]     \"CN=(bare),"_s + domain_.base + u'"'));

    const CliRun after = search();
    QCOMPARE(after.lines.size(), before.lines.size());
    QVERIFY(after.lines.contains(u"Mr;John;Doe;jdoe;CN=Doe John (jdoe),"_s + domain_.base));
    QVERIFY(after.lines.contains(u";Semi;Colon;semi;CN=Colon Semi (semi),"_s + domain_.base));
    QVERIFY(after.lines.contains(u";;;bare;CN=(bare),"_s + domain_.base));

    const CliRun second = RunCli({u"rename"_s, u"--formula"_s, formula}, after.lines.join(u'\n'));
    QCOMPARE(second.exitCode, 0);
    QCOMPARE(Matching(second.lines, u"[-----] "_s).size(), after.lines.size());
    QCOMPARE(second.lines.size(), after.lines.size() + 1);
}

void TestCliDomain::commaInTheFormula()
{
    const CliRun before = search();
    const QString formula = u"%USER_LAST_NAME%, %USER_FIRST_NAME%"_s;
    const CliRun dry = RunCli({u"rename"_s, u"--dry-run"_s, u"--formula"_s, formula}, before.lines.join(u'\n'));
    QCOMPARE(dry.exitCode, 0);
    QCOMPARE(Matching(dry.lines, u"[OK]"_s), QStringList());
    QVERIFY(dry.lines.contains(u"[MOVING] \"CN=Doe John (jdoe),"_s + domain_.base + u"\" -> \"CN=Doe\\, John,"_s
                               + domain_.base + u'"'));
    QCOMPARE(search().lines, before.lines); // the dry run changed nothing

    const CliRun pass = RunCli({u"rename"_s, u"--formula"_s, formula}, before.lines.join(u'\n'));
    QCOMPARE(pass.exitCode, 0);
    QVERIFY(pass.lines.contains(u"[OK]     \"CN=Doe\\, John,"_s + domain_.base + u'"'));
    QVERIFY(pass.lines.contains(u"[OK]     \"CN=Doe\\, Jane,"_s + domain_.base + u'"'));
    const CliRun after = search();
    QVERIFY(after.lines.contains(u"Mr;John;Doe;jdoe;CN=Doe\\, John,"_s + domain_.base));
    QVERIFY(after.lines.contains(u";Semi;Colon;semi;CN=Colon\\, Semi,"_s + domain_.base));

    // Names that only differ from the directory's in the escapes are never renamed again.
    const CliRun again = RunCli({u"rename"_s, u"--formula"_s, formula}, after.lines.join(u'\n'));
    QCOMPARE(Matching(again.lines, u"[-----] "_s).size(), after.lines.size());
}

void TestCliDomain::ordinaryUserIsRefused()
{
    const CliRun before = search();
    const CliRun pass = RunCli({u"rename"_s, u"--formula"_s, u"X %USER_ID%"_s}, before.lines.join(u'\n'),
                               {{u"KRB5CCNAME"_s, domain_.userCcache}});
    QCOMPARE(pass.exitCode, 1);
    const QStringList errors = Matching(pass.lines, u"[ERROR]"_s);
    QCOMPARE(errors.size(), before.lines.size());
    static const QRegularExpression errorLine(uR"(^\[ERROR\]  "CN=X [^"]+" / \S.* \(Code : 0x80070005\)$)"_s);
    for (const QString& line : errors)
        QVERIFY2(errorLine.match(line).hasMatch(), qPrintable(line));
    QCOMPARE(search().lines, before.lines);
}

void TestCliDomain::controllerGoesAwayDuringAPass_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("formula");
    // What a rename in flight that never got its answer says: the connection lost when
    // the controller stopped, no answer in time when it went silent.
    QTest::addColumn<QString>("uncertain");
    const QString lost = u"The connection to the server was lost before it answered; it may have made the change all "
                         "the same. (Code : 0x800704D4)"_s;
    const QString silent
        = u"The server did not answer in the time allowed; it may have made the change all the same. (Code : 0x800705B4)"_s;
    QTest::newRow("stopped") << Fault::Stopped << u"Stopped %USER_ID%"_s << lost;
    QTest::newRow("frozen") << Fault::Frozen << u"Frozen %USER_ID%"_s << silent;
    QTest::newRow("dropping packets") << Fault::DroppingPackets << u"Dropped %USER_ID%"_s << silent;
}

void TestCliDomain::controllerGoesAwayDuringAPass()
{
    QFETCH(Fault, fault);
    QFETCH(QString, formula);
    QFETCH(QString, uncertain);
    const CliRun before = search();
    QVERIFY(before.lines.size() >= 100);
    QProcess cli;
    cli.start(CliProgram(QStringLiteral(LUMERAN_CLI_PATH)), {u"rename"_s, u"--formula"_s, formula});
    cli.write(before.lines.join(u'\n').toUtf8());
    cli.closeWriteChannel();
    // The fault comes once a few renames went through.
    QByteArray output;
    while (output.count("[OK]") < 3 && cli.waitForReadyRead(30000))
        output += cli.readAllStandardOutput();
    ControllerFault away(fault);
    QVERIFY(away.inEffect());
    const bool ended = cli.waitForFinished(kBoundMs);
    if (!ended)
        cli.kill();
    output += cli.readAllStandardOutput();
    QVERIFY(away.end());
    QVERIFY2(ended, "the pass did not end within 90 s of the fault");

    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(cli.exitCode(), 1);
    const QStringList lines = QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts);
    const QStringList oks = Matching(lines, u"[OK]"_s);
    const QStringList errors = Matching(lines, u"[ERROR]"_s);
    QVERIFY(oks.size() >= 3);
    QVERIFY(errors.size() > 0);
    QCOMPARE(oks.size() + errors.size(), before.lines.size()); // an outcome for every record
    // Once the controller is gone, every later object fails: no success after the first failure.
    QVERIFY(lines.lastIndexOf(oks.last()) < lines.indexOf(errors.first()));
    // A rename that went unanswered is uncertain, and says why; the others were not sent.
    // At most the renames a pass keeps in flight went unanswered.
    QVERIFY(errors.filter(u"may have made the change"_s).size() <= 32);
    for (const QString& line : errors)
        QVERIFY2(line.endsWith(u"(Code : 0x8007203A)"_s) || line.endsWith(u"\" / "_s + uncertain), qPrintable(line));
    QVERIFY(errors.last().endsWith(u"(Code : 0x8007203A)"_s));

    // Once it answers again, a new pass over a new search finishes with no error.
    const CliRun after = search();
    QCOMPARE(after.exitCode, 0);
    QCOMPARE(after.lines.size(), before.lines.size());
    const CliRun second = RunCli({u"rename"_s, u"--formula"_s, formula}, after.lines.join(u'\n'));
    QCOMPARE(second.exitCode, 0);
    QCOMPARE(Matching(second.lines, u"[ERROR]"_s), QStringList());
    QCOMPARE(Matching(second.lines, u"[OK]"_s).size() + Matching(second.lines, u"[-----]"_s).size(),
             before.lines.size());
}

void TestCliDomain::searchFailuresAreTold_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("ticket"); // empty: the Administrator's; "none"; "expired"
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("reason"); // in standard error; empty: nothing there
    const QString base = qEnvironmentVariable("LUMERAN_TEST_BASE");
    QTest::newRow("found nothing") << QStringList{u"--filter"_s, u"(sAMAccountName=nobody)"_s} << QString() << 0 << QString();
    QTest::newRow("no ticket") << QStringList{} << u"none"_s << 1 << u"You have no Kerberos ticket: run kinit."_s;
    QTest::newRow("expired ticket") << QStringList{} << u"expired"_s << 1
                                    << u"Your Kerberos ticket has expired: run kinit."_s;
    QTest::newRow("base that does not exist") << QStringList{u"--base"_s, u"OU=Missing,"_s + base} << QString() << 1
                                              << u"Search on localhost port 389 failed: LDAP code 0x20"_s;
    QTest::newRow("unreachable server") << QStringList{u"--server"_s, u"localhost"_s, u"--port"_s, u"1"_s} << QString() << 1
                                        << u"Search on localhost port 1 failed: LDAP code 0x51"_s;
    QTest::newRow("server principal unknown") << QStringList{u"--server"_s, u"127.0.0.1"_s} << QString() << 1
                                              << u"no Kerberos principal for this server name"_s;
    QTest::newRow("a DN in the server text") << QStringList{u"--server"_s, u"localhost/x"_s, u"--port"_s, u"1"_s}
                                             << QString() << 1 << u"Search on localhost/x port 1 not made"_s;
    QTest::newRow("a URI with a DN") << QStringList{u"--server"_s, u"ldap://localhost/DC=x"_s} << QString() << 1
                                     << u"not made"_s;
}

// A search that fails says so: the reason on standard error and exit status 1, never
// an empty or short list that passes for the OU's content.
void TestCliDomain::searchFailuresAreTold()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, ticket);
    QFETCH(int, exitCode);
    QFETCH(QString, reason);
    const QString directory = qEnvironmentVariable("LUMERAN_TEST_DIR");
    QMap<QString, QString> variables{{u"LC_ALL"_s, u"en_US.UTF-8"_s}};
    if (!ticket.isEmpty())
        variables.insert(u"KRB5CCNAME"_s, u"FILE:"_s + directory + u"/ccache-"_s + ticket);
    if (ticket == u"expired"_s) {
        // The operator's ticket, valid for two seconds, then waited out.
        QProcess kinit;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"KRB5CCNAME"_s, variables.value(u"KRB5CCNAME"_s));
        kinit.setProcessEnvironment(environment);
        kinit.setStandardInputFile(directory + u"/secrets/operator.pass"_s);
        kinit.start(u"kinit"_s, {u"-l"_s, u"2s"_s, u"operator@CORP.EXAMPLE.COM"_s});
        QVERIFY(kinit.waitForFinished(60000) && kinit.exitCode() == 0);
        QThread::sleep(3);
    }
    const CliRun run = RunCli(QStringList{u"search"_s} + arguments, {}, variables);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.lines, QStringList{u"No items found !"_s});
    if (reason.isEmpty()) {
        QCOMPARE(run.errors, QString());
    } else {
        QVERIFY2(run.errors.startsWith(u"lumeran-cli: "_s) && run.errors.contains(reason), qPrintable(run.errors));
        QVERIFY(!run.errors.contains(u';'));
    }
}

void TestCliDomain::controllerLostDuringTheSearch_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("pageSize");
    QTest::addColumn<int>("stopAfterMs");
    QTest::addColumn<QString>("storeBytes");
    QTest::addColumn<bool>("duringReads");
    // Entry by entry, the DN search takes about a second on 2,500 users; in pages of
    // 1,000 it is over at once and the attribute reads take the next second or two. The
    // reads go to the server when the search store holds nothing (as for the objects
    // past its bound): served from it, they would not notice the controller is gone.
    // Stopped, the controller refuses at once; frozen or dropping packets, it leaves
    // each call to its time-out, and the search must still end within the bound.
    for (const auto& [name, fault] : {std::pair{"stopped", Fault::Stopped}, std::pair{"frozen", Fault::Frozen},
                                      std::pair{"dropping packets", Fault::DroppingPackets}}) {
        QTest::addRow("%s during the DN search", name) << fault << 1 << 400 << QString() << false;
        QTest::addRow("%s during the attribute reads", name) << fault << 1000 << 800 << u"0"_s << true;
    }
}

// Objects whose values were never read get no line, the lines that come out are whole,
// and the search says it failed: fed to a rename pass, nothing is renamed from nothing.
void TestCliDomain::controllerLostDuringTheSearch()
{
    QFETCH(Fault, fault);
    QFETCH(int, pageSize);
    QFETCH(int, stopAfterMs);
    QFETCH(QString, storeBytes);
    QFETCH(bool, duringReads);
    if (domain_.bulkUsers < 1000)
        QSKIP("needs a domain with many users (--users 2500)");
    const CliRun complete = search();
    QCOMPARE(complete.exitCode, 0);

    // When the controller goes depends on how fast this machine is at the moment: a
    // search that ended before it went, or (for the reads) one that lost it during the
    // DN search, is tried again with the controller stopped sooner or later.
    QProcess cli;
    QStringList lines;
    QString errors;
    for (int attempt = 0;; ++attempt) {
        QVERIFY2(attempt < 8, "the controller never went down in the phase this case needs");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"LUMERAN_LDAP_PAGE_SIZE"_s, QString::number(pageSize));
        if (!storeBytes.isEmpty())
            environment.insert(u"LUMERAN_SEARCH_STORE_BYTES"_s, storeBytes);
        environment.insert(u"LC_ALL"_s, u"en_US.UTF-8"_s);
        cli.setProcessEnvironment(environment);
        cli.start(CliProgram(QStringLiteral(LUMERAN_CLI_PATH)), {u"search"_s});
        QVERIFY(cli.waitForStarted());
        QThread::msleep(stopAfterMs);
        ControllerFault away(fault);
        QVERIFY(away.inEffect());
        const bool ended = cli.waitForFinished(kBoundMs);
        if (!ended)
            cli.kill();
        QVERIFY(away.end());
        QVERIFY2(ended, "the search did not end within 90 s of the fault");
        lines = QString::fromUtf8(cli.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        errors = QString::fromUtf8(cli.readAllStandardError());
        if (cli.exitCode() == 0 && lines == complete.lines) {
            stopAfterMs = stopAfterMs * 7 / 10;
            continue;
        }
        if (duringReads && !errors.contains(u"could not be read"_s)) {
            stopAfterMs = stopAfterMs * 13 / 10;
            continue;
        }
        break;
    }

    QCOMPARE(cli.exitCode(), 1);
    QVERIFY2(errors.startsWith(u"lumeran-cli: "_s), qPrintable(errors));
    QVERIFY(lines.size() < complete.lines.size());
    if (lines != QStringList{u"No items found !"_s}) {
        for (const QString& line : lines)
            QVERIFY2(complete.lines.contains(line), qPrintable(line)); // whole, as a complete search gives it
    }
    // The README's pipeline proposes nothing built from empty values.
    const CliRun dry = RunCli({u"rename"_s, u"--dry-run"_s, u"--formula"_s,
                               u"%USER_LAST_NAME% %USER_FIRST_NAME% (%USER_ID%)"_s}, lines.join(u'\n'));
    for (const QString& line : Matching(dry.lines, u"[MOVING]"_s))
        QVERIFY2(!line.contains(u"\"CN=(),"_s) && !line.contains(u"\"CN=  ()"_s), qPrintable(line));
}

// What a value or a record file holds never moves text to another record or line: a
// NUL in a title, a NUL in a record line's DN, a file with CR line ends.
void TestCliDomain::nulAndLineBreaksFromValuesAndFiles()
{
    const FixedUser& user = domain_.users.front();
    const auto modify = [&](const QByteArray& ldif) {
        QProcess ldapmodify;
        ldapmodify.start(u"ldapmodify"_s, {u"-Y"_s, u"GSSAPI"_s, u"-N"_s, u"-Q"_s, u"-H"_s, u"ldap://localhost"_s});
        ldapmodify.write(ldif);
        ldapmodify.closeWriteChannel();
        return ldapmodify.waitForFinished(60000) && ldapmodify.exitCode() == 0;
    };
    const CliRun before = search();
    // The user's DN as earlier passes left it.
    const QStringList own = Matching(before.lines, user.title + u';' + user.givenName + u';' + user.sn + u';'
                                                       + user.sAMAccountName + u';');
    QCOMPARE(own.size(), 1);
    const QString dn = own.front().section(u';', 4);
    // "Ti\0tle" in base64: a NUL inside a directory value.
    QVERIFY(modify("dn: " + dn.toUtf8() + "\nchangetype: modify\nreplace: title\ntitle:: VGkAdGxl\n"));
    const CliRun withNul = search();
    QVERIFY(modify("dn: " + dn.toUtf8() + "\nchangetype: modify\nreplace: title\ntitle: " + user.title.toUtf8() + "\n"));
    QCOMPARE(withNul.lines.size(), before.lines.size());
    for (int i = 0; i < before.lines.size(); ++i) {
        if (before.lines.at(i) == own.front())
            QCOMPARE(withNul.lines.at(i), u"Ti tle;"_s + before.lines.at(i).section(u';', 1));
        else
            QCOMPARE(withNul.lines.at(i), before.lines.at(i));
    }

    // A DN with a NUL names no object: the one before the NUL is not renamed.
    const QString dnWithNul = dn + u"\0,CN=Users,"_s + domain_.domainDn;
    const CliRun nulPass = RunCli({u"rename"_s, u"--formula"_s, u"X %USER_ID%"_s},
                                  u"Mr;John;Doe;jdoe;"_s + dnWithNul + u'\n');
    QCOMPARE(nulPass.exitCode, 1);
    QCOMPARE(Matching(nulPass.lines, u"[ERROR]"_s).size(), 1);
    QVERIFY(Matching(nulPass.lines, u"[ERROR]"_s).front().endsWith(u"(Code : 0x80005000)"_s));
    QVERIFY(TestDomain::ldapsearchDns(domain_.base, u"(objectClass=user)"_s).contains(dn));

    // CR alone ends a line, as in the log view: two records, two outcomes, no CR out.
    const QString second = before.lines.at(1);
    const CliRun crPass = RunCli({u"rename"_s, u"--dry-run"_s, u"--formula"_s, u"%USER_ID%"_s},
                                 before.lines.at(0) + u'\r' + second + u"\r[ERROR] forged\r"_s);
    QCOMPARE(crPass.exitCode, 0);
    QCOMPARE(crPass.lines.size(), 3); // the separator and one outcome per record
    QCOMPARE(Matching(crPass.lines, u"[ERROR]"_s), QStringList());
    for (const QString& line : crPass.lines)
        QVERIFY2(!line.contains(u'\r'), qPrintable(line));
}

// A CN beyond U+FFFF (a CJK Extension B surname, an emoji) is the name it already has
// on the next pass: no rename is sent for it.
void TestCliDomain::namesBeyondTheBasicPlaneAreUnchangedOnASecondPass()
{
    const QString formula = u"\U00020BB7\u7530 %USER_ID% \U0001F600"_s;
    const CliRun before = search();
    const CliRun pass = RunCli({u"rename"_s, u"--formula"_s, formula}, before.lines.join(u'\n'));
    QCOMPARE(pass.exitCode, 0);
    QCOMPARE(Matching(pass.lines, u"[OK]"_s).size(), before.lines.size());
    QVERIFY(pass.lines.contains(u"[OK]     \"CN=\U00020BB7\u7530 jdoe \U0001F600,"_s + domain_.base + u'"'));
    const CliRun after = search();
    const CliRun second = RunCli({u"rename"_s, u"--formula"_s, formula}, after.lines.join(u'\n'),
                                 {{u"KRB5CCNAME"_s, domain_.userCcache}});
    QCOMPARE(second.exitCode, 0); // the ordinary user could rename nothing, and needs to rename nothing
    QCOMPARE(Matching(second.lines, u"[-----] "_s).size(), after.lines.size());
}

// A line break or a tab the formula puts into a name stays inside the new DN, in the hex
// form: one [MOVING] and one [OK] line for the object, and the directory knows the object
// by that DN.
void TestCliDomain::lineBreaksInTheFormulaStayInTheDn()
{
    const QString own = search().lines.front();
    const QString id = own.section(u';', 3, 3);
    const QString newDn = u"CN="_s + id + u"\\0D\\0A[OK]\\09"_s + id + u',' + domain_.base;
    const CliRun pass = RunCli({u"rename"_s, u"--formula"_s, u"%USER_ID%\r\n[OK]\t%USER_ID%"_s}, own);
    QCOMPARE(pass.exitCode, 0);
    QCOMPARE(pass.lines, (QStringList{kSeparator, u"[MOVING] \""_s + own.section(u';', 4) + u"\" -> \""_s + newDn + u'"',
                                      u"[OK]     \""_s + newDn + u'"'}));
    const CliRun back = RunCli({u"rename"_s, u"--formula"_s, u"Back %USER_ID%"_s}, u";;;"_s + id + u';' + newDn);
    QCOMPARE(back.exitCode, 0);
    QVERIFY(back.lines.contains(u"[OK]     \"CN=Back "_s + id + u',' + domain_.base + u'"'));
}

// A name holding U+2028, U+2029, U+FDD0 and U+FDD1, which the log view would show as
// spaces, is found as the DN that names it: the record line holds them in the hex form,
// and the rename from that line reaches the object.
void TestCliDomain::separatorsInAFoundDnStayInTheLine()
{
    const QString own = search().lines.front();
    const QString id = own.section(u';', 3, 3);
    const QString newDn = u"CN="_s + id + u"\\E2\\80\\A8\\E2\\80\\A9\\EF\\B7\\90\\EF\\B7\\91"_s + id + u','
                          + domain_.base;
    const CliRun pass = RunCli({u"rename"_s, u"--formula"_s, u"%USER_ID%\u2028\u2029\uFDD0\uFDD1%USER_ID%"_s}, own);
    QCOMPARE(pass.exitCode, 0);
    QVERIFY(pass.lines.contains(u"[OK]     \""_s + newDn + u'"'));

    QStringList found;
    for (const QString& line : search().lines) {
        if (line.section(u';', 3, 3) == id)
            found.append(line);
    }
    QCOMPARE(found, QStringList{own.section(u';', 0, 3) + u';' + newDn});

    const CliRun back = RunCli({u"rename"_s, u"--formula"_s, u"%USER_ID%"_s}, found.front());
    QCOMPARE(back.exitCode, 0);
    QVERIFY(back.lines.contains(u"[OK]     \"CN="_s + id + u',' + domain_.base + u'"'));
    QVERIFY(!TestDomain::ldapsearchDns(domain_.base, u"(sAMAccountName="_s + id + u')').isEmpty());
}

void TestCliDomain::recordFileEncodings_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QByteArray>("damage"); // put in the middle of line 7
    QTest::addColumn<QString>("refusal");   // after the file's name; empty when the file is read
    const QString utf8 = u", line %1: not UTF-8 text, nothing sent\n"_s;
    QTest::newRow("UTF-8") << u"UTF-8"_s << QByteArray() << QString();
    QTest::newRow("UTF-8 with BOM") << u"UTF-8 BOM"_s << QByteArray() << QString();
    QTest::newRow("UTF-16 LE with BOM") << u"UTF-16LE BOM"_s << QByteArray() << QString();
    QTest::newRow("UTF-16 BE with BOM") << u"UTF-16BE BOM"_s << QByteArray() << QString();
    // "Labbé" in line 2 is the first letter the code page writes as a byte of its own.
    QTest::newRow("cp1252") << u"cp1252"_s << QByteArray() << utf8.arg(2);
    QTest::newRow("bad byte in line 7") << u"UTF-8"_s << QByteArray("\xFF") << utf8.arg(7);
    QTest::newRow("UTF-16 LE, lone surrogate in line 7")
        << u"UTF-16LE BOM"_s << QByteArray("\x00\xD8", 2)
        << u", line 7: not the UTF-16 text its byte order mark announces, nothing sent\n"_s;
}

// A record file saved by a Windows tool: read by its byte order mark, else as UTF-8, or
// refused whole before anything is sent (a dry run too), so that no name holds a
// replacement character. The pass's journal, saved again in the same encoding, is undone.
void TestCliDomain::recordFileEncodings()
{
    QFETCH(QString, encoding);
    QFETCH(QByteArray, damage);
    QFETCH(QString, refusal);
    // A name no other case gives, so that every line is a rename whatever they left.
    const QString formula = u"%USER_LAST_NAME% %USER_FIRST_NAME% - %USER_ID%"_s;
    const QStringList before = search().lines;
    QStringList records;
    for (const QString& id : {u"jdoe"_s, u"mlab"_s, u"zoster"_s, u"emuller"_s, u"jane.doe"_s, u"semi"_s, u"u00001"_s,
                              u"u00002"_s}) {
        for (const QString& line : before) {
            if (line.section(u';', 3, 3) == id)
                records << line;
        }
    }
    QCOMPARE(records.size(), 8);
    QByteArray bytes = Encoded(records.join(u'\n') + u'\n', encoding);
    if (!damage.isEmpty()) {
        // Into "Title 00001", on a code unit's boundary in either encoding.
        const qsizetype at = bytes.indexOf(Encoded(u"00001"_s, encoding).sliced(encoding == u"UTF-8"_s ? 0 : 2));
        QVERIFY(at > 0);
        bytes.insert(at, damage);
    }
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(u"users.txt"_s);
    const QString journal = dir.filePath(u"pass.journal"_s);
    QVERIFY(WriteFile(file, bytes));

    const CliRun dry = RunCli({u"rename"_s, u"--dry-run"_s, u"--formula"_s, formula, file});
    const CliRun pass = RunCli({u"rename"_s, u"--journal"_s, journal, u"--formula"_s, formula, file});
    if (!refusal.isEmpty()) {
        for (const CliRun& run : {dry, pass}) {
            QCOMPARE(run.exitCode, 1);
            QCOMPARE(run.lines, QStringList());
            QVERIFY2(run.errors.startsWith(u"lumeran-cli: "_s + file + refusal), qPrintable(run.errors));
        }
        QVERIFY(!QFile::exists(journal));
        QCOMPARE(Sorted(search().lines), Sorted(before));
        return;
    }
    const QString mlab = u'"' + records[1].section(u';', 4) + u'"';
    const QString labbe = u"\"CN=Labb\u00E9 Marie - mlab,"_s + domain_.base + u'"';
    QCOMPARE(dry.exitCode, 0);
    QCOMPARE(Matching(dry.lines, u"[MOVING] "_s).size(), records.size());
    QVERIFY2(dry.lines.contains(u"[MOVING] "_s + mlab + u" -> "_s + labbe), qPrintable(dry.lines.join(u'\n')));
    QCOMPARE(pass.exitCode, 0);
    QCOMPARE(Matching(pass.lines, u"[OK]"_s).size(), records.size());
    QVERIFY(pass.lines.contains(u"[OK]     "_s + labbe));
    const QStringList after = search().lines;
    QVERIFY(after.contains(u"R&D  Lab;Marie;Labb\u00E9;mlab;CN=Labb\u00E9 Marie - mlab,"_s + domain_.base));
    QVERIFY(after.contains(u"Ms;Zo\u00EB;\u00D8ster;zoster;CN=\u00D8ster Zo\u00EB - zoster,"_s + domain_.base));
    QVERIFY(!after.join(u'\n').contains(QChar(0xFFFD)));

    QFile written(journal);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QString saved = dir.filePath(u"saved.journal"_s);
    QVERIFY(WriteFile(saved, Encoded(QString::fromUtf8(written.readAll()), encoding)));
    const CliRun undo = RunCli({u"undo"_s, u"--journal"_s, dir.filePath(u"undo.journal"_s), saved});
    QCOMPARE(undo.exitCode, 0);
    QCOMPARE(Matching(undo.lines, u"[OK]"_s).size(), records.size());
    QCOMPARE(Sorted(search().lines), Sorted(before));
}

void TestCliDomain::searchOverTls_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<bool>("trusted");     // the test domain's CA, else a CA that signed nothing of it
    QTest::addColumn<QString>("reqcert");  // LDAPTLS_REQCERT for the run; empty: not set
    QTest::addColumn<QString>("reason");   // on standard error, exit status 1; empty: the plain search's lines
    QTest::addColumn<bool>("certificate"); // whether the reason is the certificate
    const QString refused = u"Search on ldaps://localhost:636 failed: LDAP code 0x51, The directory server is not"
                            u" reachable. The server's certificate is not trusted"_s;
    QTest::newRow("ldaps") << u"ldaps://localhost"_s << true << QString() << QString() << false;
    QTest::newRow("ldaps with its port") << u"ldaps://localhost:636"_s << true << QString() << QString() << false;
    QTest::newRow("ldaps by the controller's DNS name")
        << u"ldaps://dc01.corp.example.com"_s << true << QString() << QString() << false;
    QTest::newRow("a CA the client does not trust") << u"ldaps://localhost"_s << false << QString() << refused << true;
    QTest::newRow("TLS_REQCERT never does not lift the check")
        << u"ldaps://localhost"_s << false << u"never"_s << refused << true;
    QTest::newRow("plain LDAP on the TLS port is named as such")
        << u"localhost:636"_s << true << QString() << u"Search on ldap://localhost:636 failed: LDAP code 0x51"_s
        << false;
    QTest::newRow("no TLS where it is asked for")
        << u"ldaps://localhost:389"_s << true << QString()
        << u"Search on ldaps://localhost:389 failed: LDAP code 0x51"_s << false;
}

// ldaps:// binds as the user over TLS, the server's certificate checked against the CA
// the fixture trusts for this run; one it does not trust is refused and said to be.
void TestCliDomain::searchOverTls()
{
    QFETCH(QString, server);
    QFETCH(bool, trusted);
    QFETCH(QString, reqcert);
    QFETCH(QString, reason);
    QFETCH(bool, certificate);
    QMap<QString, QString> variables{{u"LC_ALL"_s, u"en_US.UTF-8"_s}};
    if (!trusted)
        variables.insert(u"LDAPTLS_CACERT"_s, qEnvironmentVariable("LUMERAN_TEST_UNTRUSTED_CA"));
    if (!reqcert.isEmpty())
        variables.insert(u"LDAPTLS_REQCERT"_s, reqcert);
    const CliRun run = RunCli({u"search"_s, u"--server"_s, server}, {}, variables);
    if (reason.isEmpty()) {
        QCOMPARE(run.errors, QString());
        QCOMPARE(run.exitCode, 0);
        const CliRun plain = search();
        QVERIFY(!plain.lines.isEmpty());
        QCOMPARE(run.lines, plain.lines);
        return;
    }
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.lines, QStringList{u"No items found !"_s});
    QVERIFY2(run.errors.contains(reason), qPrintable(run.errors));
    QCOMPARE(run.errors.contains(u"certificate"_s), certificate);
}

// A rename pass over TLS: refused line by line, nothing changed, with a CA the client
// does not trust; made with the one the fixture trusts, as plain LDAP then reads it.
void TestCliDomain::renameOverTls()
{
    const QStringList tls{u"--server"_s, u"ldaps://localhost"_s};
    const CliRun before = RunCli(QStringList{u"search"_s} + tls);
    QCOMPARE(before.exitCode, 0);
    QVERIFY(!before.lines.isEmpty());
    const QStringList rename{u"rename"_s, u"--formula"_s, u"TLS %USER_ID%"_s};

    const CliRun refused = RunCli(rename + tls, before.lines.join(u'\n'),
                                  {{u"LC_ALL"_s, u"en_US.UTF-8"_s},
                                   {u"LDAPTLS_CACERT"_s, qEnvironmentVariable("LUMERAN_TEST_UNTRUSTED_CA")}});
    QCOMPARE(refused.exitCode, 1);
    const QStringList errors = Matching(refused.lines, u"[ERROR]"_s);
    QCOMPARE(errors.size(), before.lines.size());
    for (const QString& line : errors)
        QVERIFY2(line.contains(u"certificate is not trusted"_s) && line.endsWith(u"(Code : 0x80090325)"_s),
                 qPrintable(line));
    QCOMPARE(search().lines, before.lines);

    const CliRun pass = RunCli(rename + tls, before.lines.join(u'\n'));
    QCOMPARE(pass.exitCode, 0);
    QCOMPARE(Matching(pass.lines, u"[ERROR]"_s), QStringList());
    QCOMPARE(Matching(pass.lines, u"[OK]"_s).size(), before.lines.size());
    const CliRun after = search();
    QCOMPARE(after.lines.size(), before.lines.size());
    QVERIFY(after.lines.contains(u"Mr;John;Doe;jdoe;CN=TLS jdoe,"_s + domain_.base));
    QVERIFY(after.lines.contains(u";;;bare;CN=TLS bare,"_s + domain_.base));
}

QTEST_GUILESS_MAIN(TestCliDomain)
#include "tst_cli_domain.moc"
