// The window lumeran against the real AD domain controller of the fixture: what it
// proposes at start, a search with one click on Find, and a rename pass with a
// completed formula that renames the users in the directory, a name holding line
// separators found and renamed back from its line, and a controller that
// freezes: the window comes back from a pass and a search within a bound.
#include "commands/InterfaceLanguage.h"
#include "commands/RenameCommand.h"
#include "gui/widgets/GlowButton.h"
#include "gui/logview/LogViewWidget.h"
#include "gui/MainWindow.h"
#include "gui/widgets/ProgressBarWidget.h"
#include "tests/support/CliProcess.h"
#include "tests/support/ControllerFault.h"
#include "tests/support/TestDomain.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

using namespace lumeran;
using namespace lumeran::testing;
using namespace Qt::StringLiterals;

namespace {

QStringList Lines(const LogViewWidget* memo)
{
    return LinesOf(*memo);
}

// Each DN closes a record line, in the given order.
bool RecordsInOrder(const QStringList& lines, const QStringList& dns)
{
    qsizetype from = 0;
    for (const QString& dn : dns) {
        while (from < lines.size() && !lines.at(from).endsWith(u';' + dn))
            ++from;
        if (from == lines.size())
            return false;
        ++from;
    }
    return true;
}

// How long a click may keep the window once the controller stopped answering.
constexpr qint64 kBoundMs = 90000;

class LocaleScope {
public:
    explicit LocaleScope(const QByteArray& locale)
        : previous_(qgetenv("LC_ALL"))
    {
        qputenv("LC_ALL", locale);
    }
    ~LocaleScope() { qputenv("LC_ALL", previous_); }

private:
    QByteArray previous_;
};

// Removes an environment variable for the scope, then puts it back.
class UnsetScope {
public:
    explicit UnsetScope(const char* name)
        : name_(name), wasSet_(qEnvironmentVariableIsSet(name)), previous_(qgetenv(name))
    {
        qunsetenv(name);
    }
    ~UnsetScope()
    {
        if (wasSet_)
            qputenv(name_, previous_);
    }

private:
    const char* name_;
    bool wasSet_;
    QByteArray previous_;
};

} // namespace

class TestWindowDomain : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void startProposals_data();
    void startProposals();
    void findListsTheUsers();
    void linuxHostWithoutWindowsLogonVariables();
    void findWithoutATicketSaysWhy();
    void renameWithCompletedFormula();
    void separatorsInAFoundDnStayInTheLine();
    void frozenControllerGivesTheWindowBack();

private:
    TestDomain domain_;
};

void TestWindowDomain::initTestCase()
{
    domain_ = TestDomain::fromEnvironment();
    if (domain_.server.isEmpty())
        QSKIP("needs the AD domain fixture (tests/fixtures/ad-domain)");
}

void TestWindowDomain::startProposals_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QString>("findCaption");
    QTest::newRow("French") << QByteArray("fr_FR.UTF-8") << u"&Rechercher"_s;
    QTest::newRow("English") << QByteArray("en_US.UTF-8") << u"Find"_s;
}

void TestWindowDomain::startProposals()
{
    QFETCH(QByteArray, locale);
    QFETCH(QString, findCaption);
    LocaleScope locales(locale);
    const InterfaceLanguage language;
    TFichePrincipale window;
    QCOMPARE(window.BtnRechercher->text(), findCaption);
    QCOMPARE(window.EServeur->text(), u"localhost"_s);
    QCOMPARE(window.EBase->text(), u"OU=TovrinAdm,DC=corp,DC=example,DC=com"_s);
    QCOMPARE(DomainNetbiosName, u"CORP"_s);
    QCOMPARE(DomainDnsName, u"corp.example.com"_s);
    QCOMPARE(DomainDN, domain_.domainDn);
}

void TestWindowDomain::findListsTheUsers()
{
    LocaleScope language("en_US.UTF-8");
    TFichePrincipale window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.BtnRechercher->click();

    const QStringList dns = TestDomain::ldapsearchDns(domain_.base, u"(ObjectClass=user)"_s);
    QVERIFY(dns.size() >= domain_.users.size());
    const QStringList lines = Lines(window.Memo);
    QVERIFY2(RecordsInOrder(lines, dns), qPrintable(lines.join(u'\n')));
    QVERIFY(lines.contains(u"Mr;John;Doe;jdoe;CN=jdoe,"_s + domain_.base));
    QVERIFY(lines.contains(u"Dr;Jane;Doe;jane.doe;CN=Doe\\, Jane,"_s + domain_.base));
    QCOMPARE(window.ProgressBar->maximum(), int(dns.size()));
    QCOMPARE(window.ProgressBar->position(), 0);
}

// A domain-joined Linux host sets neither LOGONSERVER nor USERDOMAIN: the window
// still proposes the domain's controller and the base in its domain.
void TestWindowDomain::linuxHostWithoutWindowsLogonVariables()
{
    LocaleScope language("en_US.UTF-8");
    const UnsetScope noLogonServer("LOGONSERVER");
    const UnsetScope noUserDomain("USERDOMAIN");
    TFichePrincipale window;
    QCOMPARE(window.EServeur->text().toLower(), u"dc01.corp.example.com"_s);
    QCOMPARE(window.EBase->text(), u"OU=TovrinAdm,DC=corp,DC=example,DC=com"_s);
    QCOMPARE(DomainNetbiosName, u"CORP"_s);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.BtnRechercher->click();
    const QStringList lines = Lines(window.Memo);
    QVERIFY2(RecordsInOrder(lines, TestDomain::ldapsearchDns(domain_.base, u"(ObjectClass=user)"_s)),
             qPrintable(lines.join(u'\n')));
    QVERIFY(lines.contains(u"Mr;John;Doe;jdoe;CN=jdoe,"_s + domain_.base));
}

// An expired or missing ticket is not an empty OU: the log's last line says so.
void TestWindowDomain::findWithoutATicketSaysWhy()
{
    LocaleScope language("en_US.UTF-8");
    TFichePrincipale window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    {
        ScopedIdentity nobody(u"FILE:"_s + qEnvironmentVariable("LUMERAN_TEST_DIR") + u"/ccache-nobody"_s);
        window.BtnRechercher->click();
    }
    const QStringList lines = Lines(window.Memo);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0), u"No items found !"_s);
    QVERIFY2(lines.at(1).startsWith(u"Search on localhost port 389 failed: LDAP code 0x52"_s)
                 && lines.at(1).endsWith(u"You have no Kerberos ticket: run kinit."_s),
             qPrintable(lines.at(1)));
}

void TestWindowDomain::renameWithCompletedFormula()
{
    LocaleScope language("en_US.UTF-8");
    TFichePrincipale window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.BtnRechercher->click();
    const int records = window.Memo->count();

    // "%USER_L" completes to the second preset.
    window.CBCN->setFocus();
    window.CBCN->lineEdit()->selectAll();
    for (char c : QByteArray("%USER_L"))
        QTest::keyClick(window.windowHandle(), c);
    QCOMPARE(window.CBCN->currentText(), u"%USER_LAST_NAME% %USER_FIRST_NAME% (%USER_ID%)"_s);
    window.btnRenommer->click();

    const QStringList lines = Lines(window.Memo);
    QCOMPARE(lines.at(records), QString(112, u'#'));
    const QString oldDn = u"CN=jdoe,"_s + domain_.base;
    const QString newDn = u"CN=Doe John (jdoe),"_s + domain_.base;
    QVERIFY(lines.contains(u"[MOVING] \"%1\" -> \"%2\""_s.arg(oldDn, newDn)));
    QVERIFY(lines.contains(u"[OK]     \"%1\""_s.arg(newDn)));
    QCOMPARE(window.ProgressBar->position(), 0);

    const QStringList dns = TestDomain::ldapsearchDns(domain_.base, u"(ObjectClass=user)"_s);
    QVERIFY(dns.contains(newDn));
    QVERIFY(!dns.contains(oldDn));

    // A new search shows the new names; the same pass again changes nothing for them.
    window.BtnRechercher->click();
    QVERIFY(Lines(window.Memo).contains(u"Mr;John;Doe;jdoe;"_s + newDn));
    window.btnRenommer->click();
    QVERIFY(Lines(window.Memo).contains(u"[-----] "_s + newDn));
}

// A name holding U+2028, U+2029, U+FDD0 and U+FDD1, which the log view would show as
// spaces, stands in its record line in the hex form: the line names the object, and a
// rename from it reaches that object.
void TestWindowDomain::separatorsInAFoundDnStayInTheLine()
{
    LocaleScope language("en_US.UTF-8");
    TFichePrincipale window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto recordOf = [&](const QString& id) {
        window.BtnRechercher->click();
        QStringList found;
        for (const QString& line : Lines(window.Memo)) {
            if (line.section(u';', 3, 3) == id)
                found.append(line);
        }
        return found;
    };
    const auto renameFrom = [&](const QString& line, const QString& formula) {
        window.Memo->clear();
        window.Memo->append(line);
        window.CBCN->lineEdit()->setText(formula);
        window.btnRenommer->click();
        return Lines(window.Memo);
    };
    const QStringList before = recordOf(u"jdoe"_s);
    QCOMPARE(before.size(), 1);

    const QString newDn = u"CN=jdoe\\E2\\80\\A8\\E2\\80\\A9\\EF\\B7\\90\\EF\\B7\\91jdoe,"_s + domain_.base;
    QVERIFY(renameFrom(before.front(), u"%USER_ID%\u2028\u2029\uFDD0\uFDD1%USER_ID%"_s)
                .contains(u"[OK]     \""_s + newDn + u'"'));
    const QStringList found = recordOf(u"jdoe"_s);
    QCOMPARE(found, QStringList{u"Mr;John;Doe;jdoe;"_s + newDn});

    QVERIFY(renameFrom(found.front(), u"%USER_LAST_NAME% %USER_FIRST_NAME% (%USER_ID%)"_s)
                .contains(u"[OK]     \"CN=Doe John (jdoe),"_s + domain_.base + u'"'));
}

void TestWindowDomain::frozenControllerGivesTheWindowBack()
{
    LocaleScope language("en_US.UTF-8");
    TFichePrincipale window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.BtnRechercher->click();
    const QStringList records = Lines(window.Memo);
    QVERIFY(records.size() >= domain_.users.size());
    window.CBCN->lineEdit()->setText(u"Frozen %USER_ID%"_s);

    // The window runs each directory call on its one thread: each click must come back
    // within the bound even though the controller never answers.
    ControllerFault frozen(Fault::Frozen, std::chrono::milliseconds(2 * kBoundMs));
    QVERIFY(frozen.inEffect());
    QElapsedTimer clock;
    clock.start();
    window.btnRenommer->click();
    QVERIFY2(clock.elapsed() < kBoundMs, qPrintable(u"the pass took %1 ms"_s.arg(clock.elapsed())));
    const QStringList pass = Lines(window.Memo).mid(records.size());
    QCOMPARE(pass.first(), QString(112, u'#'));
    // The same lines as a pass of lumeran-cli: each record its attempt and its failure.
    const QStringList attempts = Matching(pass, u"[MOVING] "_s);
    const QStringList failures = Matching(pass, u"[ERROR]  "_s);
    QCOMPARE(attempts.size(), records.size());
    QCOMPARE(failures.size(), records.size());
    // Then the window's summary line.
    QCOMPARE(pass.size(), 2 + 2 * records.size());
    QVERIFY2(pass.last().startsWith(u"// Pass done: 0 renamed, 0 unchanged, %1 failed"_s.arg(records.size())),
             qPrintable(pass.last()));
    for (const QString& line : failures)
        QVERIFY2(line.endsWith(u"(Code : 0x8007203A)"_s) || line.endsWith(u"(Code : 0x800705B4)"_s), qPrintable(line));
    QCOMPARE(window.ProgressBar->position(), 0);

    clock.restart();
    window.BtnRechercher->click();
    QVERIFY2(clock.elapsed() < kBoundMs, qPrintable(u"the search took %1 ms"_s.arg(clock.elapsed())));
    for (const QString& record : records)
        QVERIFY2(!Lines(window.Memo).contains(record), qPrintable(record));
    QVERIFY(frozen.end());
}

QTEST_MAIN(TestWindowDomain)
#include "tst_window_domain.moc"
