// The search and rename commands over small fakes of the log view, the progress
// indicator, the pump and the directory platform.
#include "commands/AppendRule.h"
#include "commands/ProgressRule.h"
#include "commands/InterfaceLanguage.h"
#include "commands/RenameCommand.h"
#include "commands/SearchCommand.h"
#include "directory/ObjectAccess.h"
#include "tests/support/FakePlatform.h"

#include <QTest>

using namespace lumeran;
using namespace lumeran::testing;
using namespace Qt::StringLiterals;

namespace {

// Every operation the commands make, in order, in one trace.
struct Trace {
    // Events arrive from the log, the progress fake and the pump in the order the command calls
    // them, so one list shows how appends, repaints and pumps interleave.
    QStringList events;
};

// lines_ is public so tests can read the log's contents directly, while the trace records each
// append with the text exactly as the command passed it, before splitting.
class FakeLog final : public LogLines {
public:
    // Seeded lines are not traced, so a test's trace begins with the command's own first call.
    explicit FakeLog(Trace& trace, QStringList lines = {})
        : lines_(std::move(lines)), trace_(trace)
    {
    }
    void clear() override
    {
        lines_.clear();
        trace_.events << u"clear"_s;
    }
    void append(const QString& text) override
    {
        // One append can add several lines or change the text: SplitForAppend turns "x\r\ny" into
        // two lines and a tab into four spaces, and empty text still adds one empty line.
        lines_ << SplitForAppend(text);
        trace_.events << u"append "_s + text;
    }
    int count() const override { return int(lines_.size()); }
    // Uses at(), so the command must ask only for indexes below count().
    QString line(int index) const override { return lines_.at(index); }
    QStringList lines_;

private:
    Trace& trace_;
};

// Only repaintNow writes to the trace, so each "progress p/m" event shows what a repaint would
// display at that moment, not every setter call.
class FakeProgress final : public ProgressIndicator {
public:
    explicit FakeProgress(Trace& trace)
        : trace_(trace)
    {
    }
    void setMaximum(int maximum) override { maximum_ = maximum; }
    // Clamps against the maximum in force when it is called, so a position set before setMaximum
    // is checked against the old maximum.
    void setPosition(int position) override { position_ = ClampProgressPosition(position, maximum_); }
    int position() const override { return position_; }
    void repaintNow() override { trace_.events << u"progress %1/%2"_s.arg(position_).arg(maximum_); }
    // The default of 100 is why the search trace shows "progress 0/100" before the command has set
    // a maximum.
    int maximum_ = 100;
    int position_ = 0;

private:
    Trace& trace_;
};

class FakePump final : public MessagePump {
public:
    explicit FakePump(Trace& trace)
        : trace_(trace)
    {
    }
    // Records "pump", then runs onPump at most once; a test uses it to stand in for whatever the
    // event loop does between steps.
    void pump() override
    {
        trace_.events << u"pump"_s;
        if (onPump) {
            // The handler is moved out and onPump is set to null before it runs. A nested run that
            // pumps again therefore finds no handler and does not re-enter without end.
            auto once = std::move(onPump);
            onPump = nullptr;
            once();
        }
    }
    std::function<void()> onPump;

private:
    Trace& trace_;
};

// Every DN in these tests is built under this base. Dn inserts the cn as given, so an escaped cn
// such as "Semi\\3BColon" must already be in DN form.
const QString kBase = u"OU=Staff,DC=example,DC=com"_s;

QString Dn(const QString& cn)
{
    return u"CN="_s + cn + u',' + kBase;
}

} // namespace

class TestCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void searchListsEveryObjectInServerOrder();
    void searchWithoutMatch_data();
    void searchWithoutMatch();
    void searchFailuresAreTold_data();
    void searchFailuresAreTold();
    void searchFailureNamesWhereItWent_data();
    void searchFailureNamesWhereItWent();
    void searchFailuresInFrench();
    void searchRecordLinesKeepTheirFields();
    void searchPassesThePortOnlyToTheSession();
    void searchNarrowsThePortTo16Bits_data();
    void searchNarrowsThePortTo16Bits();
    void searchStopsWhereAConversionFails();
    void searchRunsAClickedCommandInsideItsPump();
    void rename_data();
    void rename();
    void renameOfAnEmptyLogDoesNothing();
    void renameWorksOnItsInputsAlone();
    void renameFailuresAreLoggedWithCodeAndMessage();
    void renameDryRunMakesNoDirectoryCall();
    void appendRule_data();
    void appendRule();
    void progressClamp_data();
    void progressClamp();

private:
    Trace trace_;
    FakeLdapClient ldap_;
    FakeObjectAccess objects_;
    FakeKernel kernel_;
};

// Qt Test calls this before each test function and each data row. Without it, entries pushed by
// one row of searchFailuresAreTold and the trace of the previous test would build up.
void TestCommands::init()
{
    trace_ = {};
    ldap_ = FakeLdapClient();
    objects_ = FakeObjectAccess();
    kernel_ = FakeKernel();
}

void TestCommands::searchListsEveryObjectInServerOrder()
{
    // The server returns b twice and before a; the log must keep both the duplicate and the server
    // order.
    ldap_.entries = {Dn(u"b"_s), Dn(u"a"_s), Dn(u"b"_s)};
    objects_.objects[Dn(u"a"_s)] = {{u"sAMAccountName"_s, u"a1"_s}, {u"sn"_s, u"Ant"_s}, {u"givenName"_s, u"Al"_s},
                                   {u"title"_s, u"Mr"_s}};
    objects_.objects[Dn(u"b"_s)] = {{u"sAMAccountName"_s, u"b1"_s}};
    platform::ScopedPlatform<platform::LdapClient> l(ldap_);
    platform::ScopedPlatform<platform::ObjectAccess> o(objects_);
    // The log starts with "old line", which is absent from the result, because the command clears
    // the log before it reads its inputs.
    FakeLog log(trace_, {u"old line"_s});
    FakeProgress progress(trace_);
    FakePump pump(trace_);
    int inputsRead = 0;
    RunSearchCommand(
        [&] {
            ++inputsRead;
            trace_.events << u"inputs"_s;
            return SearchInputs{u"srv"_s, 389, u"(ObjectClass=user)"_s, kBase, 2};
        },
        log, progress, pump);

    // Fields run title;givenName;sn;sAMAccountName;DN. For a: title Mr, givenName Al, sn Ant,
    // sAMAccountName a1. b has only sAMAccountName, so its first three fields are empty.
    QCOMPARE(log.lines_, (QStringList{u";;;b1;"_s + Dn(u"b"_s), u"Mr;Al;Ant;a1;"_s + Dn(u"a"_s),
                                      u";;;b1;"_s + Dn(u"b"_s)}));
    QCOMPARE(inputsRead, 1);
    // The maximum becomes the entry count, duplicates included: 3. The position is back at 0 when
    // the command ends.
    QCOMPARE(progress.maximum_, 3);
    QCOMPARE(progress.position_, 0);
    const QString b = Dn(u"b"_s);
    // Each object's attributes are read in the order sAMAccountName, sn, givenName, title,
    // starting with b, the server's first entry.
    QCOMPARE(objects_.gets.mid(0, 4), (QStringList{b + u"|sAMAccountName"_s, b + u"|sn"_s, b + u"|givenName"_s,
                                                   b + u"|title"_s}));
    QCOMPARE(objects_.binds.front().path, u"LDAP://srv/"_s + b);
    // The search runs in two passes. The first reads every object while stepping 1/3 to 3/3 with a
    // pump after each step. It resets to 0/3 and clears the log, which removes the status lines.
    // The second pass steps again, appending each record after its pump, and ends at 0/3.
    const QStringList expected{
        u"clear"_s, u"inputs"_s, u"progress 0/100"_s, u"append LDAP search ..."_s, u"pump"_s,
        u"append Reading attributes ..."_s, u"pump"_s, u"progress 0/3"_s,
        u"progress 1/3"_s, u"pump"_s, u"progress 2/3"_s, u"pump"_s, u"progress 3/3"_s, u"pump"_s,
        u"progress 0/3"_s, u"clear"_s, u"progress 0/3"_s,
        u"progress 1/3"_s, u"pump"_s, u"append ;;;b1;"_s + b,
        u"progress 2/3"_s, u"pump"_s, u"append Mr;Al;Ant;a1;"_s + Dn(u"a"_s),
        u"progress 3/3"_s, u"pump"_s, u"append ;;;b1;"_s + b,
        u"progress 0/3"_s};
    QCOMPARE(trace_.events, expected);
}

void TestCommands::searchWithoutMatch_data()
{
    QTest::addColumn<bool>("french");
    QTest::addColumn<QString>("message");
    QTest::newRow("no match") << false << u"No items found !"_s;
    QTest::newRow("no match, French") << true << u"Aucun \u00E9l\u00E9ment trouv\u00E9 !"_s;
}

void TestCommands::searchWithoutMatch()
{
    QFETCH(bool, french);
    // The language as the programs choose it at start-up.
    kernel_.localeName = french ? u"FRA"_s : u"ENU"_s;
    platform::ScopedPlatform<platform::KernelServices> k(kernel_);
    const InterfaceLanguage language;
    QCOMPARE(language.isFrench(), french);
    platform::ScopedPlatform<platform::LdapClient> l(ldap_);
    FakeLog log(trace_);
    FakeProgress progress(trace_);
    progress.maximum_ = 7;
    FakePump pump(trace_);
    // An empty SearchInputs against a client with no entries finds nothing.
    RunSearchCommand([] { return SearchInputs{}; }, log, progress, pump);
    // The log holds only the no-match message; the status lines were cleared.
    QTEST(log.lines_.join(u'|'), "message");
    QCOMPARE(progress.position_, 0);
    // With nothing found, the maximum set before the call (7) is left unchanged.
    QCOMPARE(progress.maximum_, 7);
    if (french)
        QVERIFY(trace_.events.contains(u"append Recherche LDAP ..."_s)
                && trace_.events.contains(u"append Lecture des attributs ..."_s));
}

void TestCommands::searchFailuresAreTold_data()
{
    QTest::addColumn<bool>("initFails");
    QTest::addColumn<quint32>("bindCode");
    QTest::addColumn<quint32>("searchCode");
    QTest::addColumn<quint32>("extendedError");
    // Each letter is a cn passed to Dn. How x, h and none behave comes from the objects_ setup in
    // searchFailuresAreTold.
    QTest::addColumn<QStringList>("entries");    // a: readable, x: server lost, h: hidden, none: no such object
    QTest::addColumn<QStringList>("lines");      // "record a" stands for a's record line
    QTest::addColumn<QString>("failure");        // what RunSearchCommand returns

    // Failures of the session or search name the server and port fields in this form.
    const QString where = u"Search on srv port 389"_s;
    QTest::newRow("found, no failure") << false << 0u << 0u << 0u << QStringList{u"a"_s} << QStringList{u"record a"_s}
                                       << QString();
    // none fails its bind with 0x80072030 but still gets a line with every field empty. x's
    // 0x8007203A, by contrast, drops x from the log.
    QTest::newRow("absent and hidden values stay empty")
        << false << 0u << 0u << 0u << QStringList{u"h"_s, u"none"_s}
        << QStringList{u"record h"_s, u";;;;"_s + Dn(u"none"_s)} << QString();
    // When the failure comes before any entry, the log shows the no-match message and then the
    // failure text.
    QTest::newRow("no session") << true << 0u << 0u << 0u << QStringList{u"a"_s}
                                << QStringList{u"No items found !"_s, u"failure"_s}
                                << where + u" not made: the server is neither a host name, an address, host:port nor an"
                                           u" LDAP URI."_s;
    // The LDAP code is printed in hex, followed by its message from kernel_.messages with the
    // trailing CR LF removed.
    QTest::newRow("server down") << false << 0x51u << 0u << 0u << QStringList{u"a"_s}
                                 << QStringList{u"No items found !"_s, u"failure"_s}
                                 << where + u" failed: LDAP code 0x51, Server gone."_s;
    QTest::newRow("bind refused") << false << 0x31u << 0u << 0u << QStringList{u"a"_s}
                                  << QStringList{u"No items found !"_s, u"failure"_s}
                                  << where + u" failed: LDAP code 0x31, Refused."_s;
    // This extended error adds the kinit hint after the code's own message.
    QTest::newRow("no Kerberos ticket") << false << 0x52u << 0u << 0x8009030Eu << QStringList{u"a"_s}
                                        << QStringList{u"No items found !"_s, u"failure"_s}
                                        << where + u" failed: LDAP code 0x52, Local error. You have no Kerberos ticket:"
                                                   u" run kinit."_s;
    QTest::newRow("base not found") << false << 0u << 0x20u << 0u << QStringList{}
                                    << QStringList{u"No items found !"_s, u"failure"_s}
                                    << where + u" failed: LDAP code 0x20, No such object."_s;
    // Entries received before the search failed are still read and logged, and the failure line
    // follows them.
    QTest::newRow("lost during the DN search")
        << false << 0u << 0x51u << 0u << QStringList{u"a"_s, u"h"_s}
        << QStringList{u"record a"_s, u"record h"_s, u"failure"_s} << where + u" failed: LDAP code 0x51, Server gone."_s;
    // The two reads of x fail and leave x out. a and h keep their server order. The count "2 of 4"
    // counts both copies of x.
    QTest::newRow("lost during the reads")
        << false << 0u << 0u << 0u << QStringList{u"a"_s, u"x"_s, u"h"_s, u"x"_s}
        << QStringList{u"record a"_s, u"record h"_s, u"failure"_s}
        << u"2 of 4 objects could not be read from srv and are left out: code 0x8007203A, Server gone."_s;
    // When every read fails, there is no record line, so the no-match message comes first.
    QTest::newRow("nothing could be read") << false << 0u << 0u << 0u << QStringList{u"x"_s}
                                           << QStringList{u"No items found !"_s, u"failure"_s}
                                           << u"1 of 1 objects could not be read from srv and are left out: code 0x8007203A,"
                                              u" Server gone."_s;
}

void TestCommands::searchFailureNamesWhereItWent_data()
{
    // An empty value means the client reports nothing. Otherwise it is the URI the session
    // reached, and it is named in the failure only when it differs from the fields.
    QTest::addColumn<QString>("tried");          // what the client says the session went to
    QTest::addColumn<quint32>("extendedError");
    QTest::addColumn<QString>("failure");
    QTest::newRow("the client cannot say") << QString() << 0u
                                           << u"Search on srv port 389 failed: LDAP code 0x51, Server gone."_s;
    QTest::newRow("the field's server and port") << u"ldap://srv:389"_s << 0u
                                                 << u"Search on srv port 389 failed: LDAP code 0x51, Server gone."_s;
    // "srv:636" in the server field: plain LDAP on 636, whatever the port field says.
    QTest::newRow("the text's own port") << u"ldap://srv:636"_s << 0u
                                         << u"Search on ldap://srv:636 failed: LDAP code 0x51, Server gone."_s;
    // This extended error adds the certificate explanation, and the ldaps URI replaces the server
    // and port fields.
    QTest::newRow("TLS, certificate refused")
        << u"ldaps://srv:636"_s << 0x80090325u
        << u"Search on ldaps://srv:636 failed: LDAP code 0x51, Server gone. The server's certificate is not trusted, so"
           u" the TLS connection was refused: this computer must trust the authority that issued it, and the server"
           u" must be named as its certificate names it."_s;
}

// A failed search names where the session actually went when that is not what the
// server and port fields say, and a refused certificate as such.
void TestCommands::searchFailureNamesWhereItWent()
{
    QFETCH(QString, tried);
    QFETCH(quint32, extendedError);
    QFETCH(QString, failure);
    // Every row fails at the bind, so the failure text depends only on tried and extendedError.
    ldap_.bindCode = 0x51;
    ldap_.extendedError = extendedError;
    ldap_.hostName = tried;
    kernel_.messages = {{8250, u"Server gone.\r\n"_s}};
    platform::ScopedPlatform<platform::LdapClient> l(ldap_);
    platform::ScopedPlatform<platform::ObjectAccess> o(objects_);
    platform::ScopedPlatform<platform::KernelServices> k(kernel_);
    FakeLog log(trace_);
    FakeProgress progress(trace_);
    FakePump pump(trace_);

    QCOMPARE(RunSearchCommand([] { return SearchInputs{u"srv"_s, 389, u"(a=b)"_s, kBase, 2}; }, log, progress, pump),
             failure);
    // Every text the fake client handed out, including the host name it was asked for, must have
    // been freed.
    QCOMPARE(ldap_.textsFreed, ldap_.textsAllocated);
}

// An empty or short result says why, after the lines it has; what could not be read
// gets no record line, what is absent or hidden is an empty field.
void TestCommands::searchFailuresAreTold()
{
    QFETCH(bool, initFails);
    QFETCH(quint32, bindCode);
    QFETCH(quint32, searchCode);
    QFETCH(quint32, extendedError);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, lines);
    QFETCH(QString, failure);
    ldap_.initFails = initFails;
    ldap_.bindCode = bindCode;
    ldap_.searchCode = searchCode;
    ldap_.extendedError = extendedError;
    // Entries are appended, not assigned, which relies on init() having emptied them.
    for (const QString& cn : entries)
        ldap_.entries.push_back(Dn(cn));
    objects_.objects[Dn(u"a"_s)] = {{u"sAMAccountName"_s, u"a1"_s}, {u"sn"_s, u"Ant"_s}};
    objects_.objects[Dn(u"h"_s)] = {{u"sAMAccountName"_s, u"h1"_s}};
    objects_.bindFailures[u"LDAP://srv/"_s + Dn(u"x"_s)] = platform::HRESULT(0x8007203Au);
    objects_.bindFailures[u"LDAP://srv/"_s + Dn(u"none"_s)] = platform::HRESULT(0x80072030u);
    kernel_.messages = {{8250, u"Server gone.\r\n"_s}, {1326, u"Refused.\r\n"_s}, {8251, u"Local error.\r\n"_s},
                        {8240, u"No such object.\r\n"_s}, {0x8007203Au, u"Server gone.\r\n"_s}};
    platform::ScopedPlatform<platform::LdapClient> l(ldap_);
    platform::ScopedPlatform<platform::ObjectAccess> o(objects_);
    platform::ScopedPlatform<platform::KernelServices> k(kernel_);
    FakeLog log(trace_);
    FakeProgress progress(trace_);
    FakePump pump(trace_);

    const QString told =
        RunSearchCommand([] { return SearchInputs{u"srv"_s, 389, u"(a=b)"_s, kBase, 2}; }, log, progress, pump);
    QCOMPARE(told, failure);
    QStringList expected;
    // Turns the row's placeholders into full lines. "failure" becomes the returned text itself,
    // which the log must also hold.
    for (const QString& line : lines) {
        if (line == u"record a"_s)
            expected << u";;Ant;a1;"_s + Dn(u"a"_s);
        else if (line == u"record h"_s)
            expected << u";;;h1;"_s + Dn(u"h"_s);
        else if (line == u"failure"_s)
            expected << failure;
        else
            expected << line;
    }
    QCOMPARE(log.lines_, expected);
    QVERIFY(!failure.contains(u';')); // the rename pass skips it
    QCOMPARE(progress.position_, 0);
}

void TestCommands::searchFailuresInFrench()
{
    kernel_.localeName = u"FRA"_s;
    kernel_.messages = {{8251, u"Local error.\r\n"_s}, {0x8007203Au, u"Server gone.\r\n"_s}};
    platform::ScopedPlatform<platform::KernelServices> k(kernel_);
    // Built after the kernel fake with "FRA", so both failure texts below come in French. The code
    // messages stay as kernel_.messages gives them.
    const InterfaceLanguage language;
    platform::ScopedPlatform<platform::LdapClient> l(ldap_);
    platform::ScopedPlatform<platform::ObjectAccess> o(objects_);
    FakeLog log(trace_);
    FakeProgress progress(trace_);
    FakePump pump(trace_);
    const auto inputs = [] { return SearchInputs{u"srv"_s, 389, u"(a=b)"_s, kBase, 2}; };

    ldap_.bindCode = 0x52;
    ldap_.extendedError = 0x8009030E;
    QCOMPARE(RunSearchCommand(inputs, log, progress, pump),
             u"Recherche sur srv port 389 en \u00E9chec : code LDAP 0x52, Local error. Vous n'avez pas de ticket"
             u" Kerberos : lancez kinit."_s);

    // A second run on the same log, progress and pump, with a client whose two entries both fail
    // to read.
    ldap_ = FakeLdapClient();
    ldap_.entries = {Dn(u"x"_s), Dn(u"y"_s)};
    objects_.bindFailures[u"LDAP://srv/"_s + Dn(u"x"_s)] = platform::HRESULT(0x8007203Au);
    objects_.bindFailures[u"LDAP://srv/"_s + Dn(u"y"_s)] = platform::HRESULT(0x8007203Au);
    QCOMPARE(RunSearchCommand(inputs, log, progress, pump),
             u"2 objets sur 2 n'ont pu \u00EAtre lus sur srv et sont laiss\u00E9s de c\u00F4t\u00E9 : code 0x8007203A, Server"
             u" gone."_s);
    // The second run clears the log again, so the French no-match message is first once more.
    QCOMPARE(log.lines_.first(), u"Aucun \u00E9l\u00E9ment trouv\u00E9 !"_s);
}

void TestCommands::searchRecordLinesKeepTheirFields()
{
    ldap_.entries = {Dn(u"t"_s), Dn(u"none"_s), Dn(u"Semi\\3BColon"_s)};
    // CR, LF and ';' inside a value each become a space, as "Head\nof;IT\r" becoming "Head of IT "
    // shows. A record line therefore always keeps exactly five fields.
    objects_.objects[Dn(u"t"_s)] = {{u"sAMAccountName"_s, u"t1"_s}, {u"title"_s, u"Head\nof;IT\r"_s},
                                   {u"sn"_s, u"A;B"_s}};
    objects_.objects[Dn(u"none"_s)] = {};
    objects_.objects[Dn(u"Semi\\3BColon"_s)] = {{u"sAMAccountName"_s, u"semi"_s}};
    platform::ScopedPlatform<platform::LdapClient> l(ldap_);
    platform::ScopedPlatform<platform::ObjectAccess> o(objects_);
    FakeLog log(trace_);
    FakeProgress progress(trace_);
    FakePump pump(trace_);
    RunSearchCommand([] { return SearchInputs{u"srv"_s, 389, u"(a=b)"_s, kBase, 2}; }, log, progress, pump);
    // The DN field stays as the server gave it, escapes included. An object with no attributes
    // still gets ";;;;" and its DN.
    QCOMPARE(log.lines_, (QStringList{u"Head of IT ;;A B;t1;"_s + Dn(u"t"_s), u";;;;"_s + Dn(u"none"_s),
                                      u";;;semi;"_s + Dn(u"Semi\\3BColon"_s)}));
}

void TestCommands::searchPassesThePortOnlyToTheSession()
{
    ldap_.entries = {Dn(u"a"_s)};
    objects_.objects[Dn(u"a"_s)] = {};
    platform::ScopedPlatform<platform::LdapClient> l(ldap_);
    platform::ScopedPlatform<platform::ObjectAccess> o(objects_);
    FakeLog log(trace_);
    FakeProgress progress(trace_);
    FakePump pump(trace_);
    // Spaces are passed through untrimmed. 65925 is narrowed to 16 bits: 65925 − 65536 = 389.
    RunSearchCommand([] { return SearchInputs{u" srv "_s, 65925, u" (a=b) "_s, u" "_s + kBase, 1}; }, log,
                     progress, pump);
    QCOMPARE(ldap_.inits.front().port, 389u);
    QCOMPARE(ldap_.inits.front().host, u" srv "_s);
    QCOMPARE(ldap_.searches.front().base, u" "_s + kBase);
    QCOMPARE(ldap_.searches.front().filter, u" (a=b) "_s);
    QCOMPARE(ldap_.searches.front().scope, 1u);
    // The reads' path keeps the spaced host and has no port, even when the session used one.
    QCOMPARE(objects_.binds.front().path, u"LDAP:// srv /"_s + Dn(u"a"_s)); // the reads know no port
}

void TestCommands::searchNarrowsThePortTo16Bits_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<quint32>("reaches");
    QTest::newRow("389") << 389 << 389u;
    // Only the low 16 bits count: -1 becomes 0xFFFF = 65535, and 65536 becomes 0.
    QTest::newRow("65925 wraps to 389") << 65925 << 389u;
    QTest::newRow("-1 is 65535") << -1 << 65535u;
    QTest::newRow("65536 is 0") << 65536 << 0u;
    QTest::newRow("0") << 0 << 0u;
}

void TestCommands::searchNarrowsThePortTo16Bits()
{
    QFETCH(int, port);
    platform::ScopedPlatform<platform::LdapClient> l(ldap_);
    FakeLog log(trace_);
    FakeProgress progress(trace_);
    FakePump pump(trace_);
    RunSearchCommand([&] { return SearchInputs{u"srv"_s, port, u"(a=b)"_s, kBase, 2}; }, log, progress, pump);
    // Exactly one session is opened per run, whatever the port.
    QCOMPARE(ldap_.inits.size(), size_t(1));
    QTEST(ldap_.inits.front().port, "reaches");
}

void TestCommands::searchStopsWhereAConversionFails()
{
    ldap_.entries = {Dn(u"a"_s), Dn(u"b"_s)};
    objects_.objects[Dn(u"a"_s)] = {};
    // A multi-valued sn cannot be turned into one field, so the read of b throws.
    objects_.objects[Dn(u"b"_s)] = {{u"sn"_s, QVariantList{u"x"_s, u"y"_s}}};
    platform::ScopedPlatform<platform::LdapClient> l(ldap_);
    platform::ScopedPlatform<platform::ObjectAccess> o(objects_);
    FakeLog log(trace_);
    FakeProgress progress(trace_);
    FakePump pump(trace_);
    QVERIFY_THROWS_EXCEPTION(VariantConversionError,
                             RunSearchCommand([] { return SearchInputs{u"srv"_s, 389, u"(a=b)"_s, kBase, 2}; },
                                              log, progress, pump));
    // The exception leaves the command before the clear between its passes, so only the two status
    // lines remain.
    QCOMPARE(log.lines_, (QStringList{u"LDAP search ..."_s, u"Reading attributes ..."_s}));
    // The position reached 2 during the read of b, the second entry, and was never reset to 0.
    QCOMPARE(progress.position_, 2);
    QCOMPARE(progress.maximum_, 2);
}

void TestCommands::searchRunsAClickedCommandInsideItsPump()
{
    ldap_.entries = {Dn(u"a"_s)};
    objects_.objects[Dn(u"a"_s)] = {{u"sAMAccountName"_s, u"a"_s}};
    platform::ScopedPlatform<platform::LdapClient> l(ldap_);
    platform::ScopedPlatform<platform::ObjectAccess> o(objects_);
    FakeLog log(trace_);
    FakeProgress progress(trace_);
    FakePump pump(trace_);
    int nestedRuns = 0;
    SearchInputs inputs{u"srv"_s, 389, u"(a=b)"_s, kBase, 2};
    // FakePump runs this only once. The nested run's own pumps therefore find no handler and
    // simply return.
    pump.onPump = [&] {
        ++nestedRuns;
        RunSearchCommand([&] { return inputs; }, log, progress, pump); // a second click on Find
    };
    RunSearchCommand(
        [&] {
            // The copy is taken before base changes, so this run keeps kBase while the nested run,
            // reading inputs later, gets "OU=Other".
            SearchInputs first = inputs;
            inputs.base = u"OU=Other"_s; // what the nested run reads does not change this run
            return first;
        },
        log, progress, pump);
    QCOMPARE(nestedRuns, 1);
    QCOMPARE(ldap_.searches.size(), size_t(2));
    // The nested run ends inside the first pump, before this run's own search.
    QCOMPARE(ldap_.searches.at(0).base, u"OU=Other"_s);
    QCOMPARE(ldap_.searches.at(1).base, kBase);
    // Both runs find a. The outer run clears the log after the nested one has finished, so only
    // its own line is left.
    QCOMPARE(log.lines_, QStringList{u";;;a;"_s + Dn(u"a"_s)});
}

void TestCommands::rename_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QStringList>("appended");
    QTest::addColumn<QStringList>("renames"); // "old DN -> new RDN"
    // Record fields are title;given name;sn;id;DN. %USER_ID% and %ID% give the fourth field,
    // %USER_FIRST_NAME% the second, %USER_LAST_NAME% the third and %USER_TITLE% the first.
    const QString jdoe = u"Mr;John;Doe;jdoe;"_s + Dn(u"jdoe"_s);
    // Every pass that has lines appends this 112-character line before its results.
    const QString separator(112, u'#');

    QTest::newRow("fresh view") << QStringList{QString()} << u"%USER_ID%"_s << QStringList{separator} << QStringList{};
    QTest::newRow("unchanged") << QStringList{jdoe} << u"%USER_ID%"_s
                               << QStringList{separator, u"[-----] "_s + Dn(u"jdoe"_s)} << QStringList{};
    // A rename logs [MOVING] with the old and new DN, then [OK] padded to the same width, with the
    // new DN.
    QTest::newRow("renamed") << QStringList{jdoe} << u"%USER_LAST_NAME% %USER_FIRST_NAME%"_s
                             << QStringList{separator,
                                            u"[MOVING] \""_s + Dn(u"jdoe"_s) + u"\" -> \""_s + Dn(u"Doe John"_s) + u'"',
                                            u"[OK]     \""_s + Dn(u"Doe John"_s) + u'"'}
                             << QStringList{Dn(u"jdoe"_s) + u" -> CN=Doe John"_s};
    // Only DNs beginning with upper-case "CN=" are processed. This line gets no result line at
    // all.
    QTest::newRow("lower-case cn= skipped") << QStringList{u"Mr;John;Doe;jdoe;cn=jdoe,DC=x"_s} << u"X"_s
                                           << QStringList{separator} << QStringList{};
    // The names are compared without regard to case, so "jdoe" against "JDOE" counts as unchanged.
    QTest::newRow("case-only change never renamed")
        << QStringList{u"Mr;John;Doe;jdoe;"_s + Dn(u"JDOE"_s)} << u"%USER_ID%"_s
        << QStringList{separator, u"[-----] "_s + Dn(u"JDOE"_s)} << QStringList{};
    // A comma from the formula is escaped as "\," in the new RDN and in the logged DN.
    QTest::newRow("comma stays inside the name")
        << QStringList{jdoe} << u"%USER_LAST_NAME%, %USER_FIRST_NAME%"_s
        << QStringList{separator,
                       u"[MOVING] \""_s + Dn(u"jdoe"_s) + u"\" -> \""_s + Dn(u"Doe\\, John"_s) + u'"',
                       u"[OK]     \""_s + Dn(u"Doe\\, John"_s) + u'"'}
        << QStringList{Dn(u"jdoe"_s) + u" -> CN=Doe\\, John"_s};
    // "Semi;Colon" matches the existing "Semi\\3BColon" after escaping, so it is unchanged.
    // "Doe;Jane" differs from "Jane\\, Doe" and becomes "Doe\\;Jane".
    QTest::newRow("same name in another escape form")
        << QStringList{u";Semi;Colon;semi;"_s + Dn(u"Semi\\3BColon"_s), u";Doe;Jane;jd;"_s + Dn(u"Jane\\, Doe"_s)}
        << u"%USER_FIRST_NAME%;%USER_LAST_NAME%"_s
        << QStringList{separator, u"[-----] "_s + Dn(u"Semi\\3BColon"_s),
                       u"[MOVING] \""_s + Dn(u"Jane\\, Doe"_s) + u"\" -> \""_s + Dn(u"Doe\\;Jane"_s) + u'"',
                       u"[OK]     \""_s + Dn(u"Doe\\;Jane"_s) + u'"'}
        << QStringList{Dn(u"Jane\\, Doe"_s) + u" -> CN=Doe\\;Jane"_s};
    // An empty formula result is neither a rename nor an unchanged line.
    QTest::newRow("empty new name logs nothing") << QStringList{u";;;;"_s + Dn(u"x"_s)} << u"%USER_TITLE%"_s
                                                 << QStringList{separator} << QStringList{};
    // A DN without a parent still yields a new DN with a trailing comma in the log, while the move
    // itself is given only "CN=new".
    QTest::newRow("no parent") << QStringList{u";;;new;CN=solo"_s} << u"%ID%"_s
                               << QStringList{separator, u"[MOVING] \"CN=solo\" -> \"CN=new,\""_s,
                                              u"[OK]     \"CN=new,\""_s}
                               << QStringList{u"CN=solo -> CN=new"_s};
    // Separators, result lines of an earlier pass and free text are all passed over.
    QTest::newRow("result lines of an earlier pass are skipped")
        << QStringList{separator, u"[OK]     \""_s + Dn(u"a"_s) + u'"', u"[-----] "_s + Dn(u"b"_s), u"free text"_s}
        << u"X"_s << QStringList{separator} << QStringList{};
    // "x;y" has too few fields and is skipped. The next line is handled as a normal record.
    QTest::newRow("typed record line") << QStringList{u"x;y"_s, u";;;typed;"_s + Dn(u"t"_s)} << u"%ID%"_s
                                       << QStringList{separator, u"[MOVING] \""_s + Dn(u"t"_s) + u"\" -> \""_s
                                                          + Dn(u"typed"_s) + u'"',
                                                      u"[OK]     \""_s + Dn(u"typed"_s) + u'"'}
                                       << QStringList{Dn(u"t"_s) + u" -> CN=typed"_s};
}

void TestCommands::rename()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, formula);
    QFETCH(QStringList, appended);
    QFETCH(QStringList, renames);
    platform::ScopedPlatform<platform::ObjectAccess> o(objects_);
    FakeLog log(trace_, lines);
    FakeProgress progress(trace_);
    RunRenameCommand({u"srv"_s, formula, lines}, log, progress);
    // Results are appended after the lines the pass started with.
    QCOMPARE(log.lines_.mid(lines.size()), appended);
    QStringList made;
    for (const auto& move : objects_.moves)
        made << move.sourcePath.mid(u"LDAP://srv/"_s.size()) + u" -> "_s + move.newName;
    QCOMPARE(made, renames);
    // The maximum counts every input line, skipped ones included.
    QCOMPARE(progress.maximum_, int(lines.size()));
    QCOMPARE(progress.position_, 0);
    // Each line advances the position once, so full progress is repainted exactly once before the
    // reset to 0.
    QCOMPARE(trace_.events.count(u"progress %1/%1"_s.arg(lines.size())), 1); // every line advanced once
}

void TestCommands::renameOfAnEmptyLogDoesNothing()
{
    FakeLog log(trace_);
    FakeProgress progress(trace_);
    progress.maximum_ = 9;
    progress.position_ = 4;
    // With no lines, the command touches nothing: no separator, no repaint, and the position stays
    // at 4.
    RunRenameCommand({u"srv"_s, u"%ID%"_s, {}}, log, progress);
    QVERIFY(log.lines_.isEmpty());
    QVERIFY(trace_.events.isEmpty());
    QCOMPARE(progress.position_, 4);
}

// The window hands control to the event loop between lines: a log edited meanwhile
// changes nothing of the lines the pass under way works on.
void TestCommands::renameWorksOnItsInputsAlone()
{
    platform::ScopedPlatform<platform::ObjectAccess> o(objects_);
    const QStringList start{u";;;a;"_s + Dn(u"a"_s), u"skip"_s, u";;;b;"_s + Dn(u"b"_s)};
    FakeLog log(trace_, start);
    FakeProgress progress(trace_);
    FakePump pump(trace_);
    // Stands in for the user editing the log while the pass waits in its pump.
    pump.onPump = [&] {
        log.clear();
        log.append(u";;;other;"_s + Dn(u"other"_s));
    };
    RenameOptions options;
    options.pump = &pump;
    // LinesOf copies the log before the pass starts, and the pass renames from that copy alone.
    RunRenameCommand({u"srv"_s, u"%ID%2"_s, LinesOf(log)}, log, progress, options);
    QStringList made;
    for (const auto& move : objects_.moves)
        made << move.newName;
    // "skip" is not a record, and the line added during the pump is never seen.
    QCOMPARE(made, (QStringList{u"CN=a2"_s, u"CN=b2"_s}));
    // The pass keeps appending its results to the edited log after the pump's clear.
    QCOMPARE(log.lines_.last(), u"[OK]     \""_s + Dn(u"b2"_s) + u'"');
}

void TestCommands::renameFailuresAreLoggedWithCodeAndMessage()
{
    // Every move fails with this code, which has a message in kernel_.messages.
    objects_.moveHereResult = platform::HRESULT(0x80070005u);
    kernel_.messages.insert(0x80070005u, u"Access is denied.\r\n"_s);
    // The rename binds the parent container's path. A failure there has no message text, so the
    // error line shows an empty message before the code.
    objects_.bindFailures.insert(u"LDAP://srv/OU=Gone,DC=x"_s, platform::HRESULT(0x80072030u));
    platform::ScopedPlatform<platform::ObjectAccess> o(objects_);
    platform::ScopedPlatform<platform::KernelServices> k(kernel_);
    FakeLog log(trace_, {u";;;n;"_s + Dn(u"a"_s), u";;;n;CN=b,OU=Gone,DC=x"_s});
    FakeProgress progress(trace_);
    RunRenameCommand({u"srv"_s, u"%ID%"_s, LinesOf(log)}, log, progress);
    QCOMPARE(log.lines_.at(4), u"[ERROR]  \""_s + Dn(u"n"_s) + u"\" / Access is denied. (Code : 0x80070005)"_s);
    QCOMPARE(log.lines_.at(6), u"[ERROR]  \"CN=n,OU=Gone,DC=x\" /  (Code : 0x80072030)"_s);
    QCOMPARE(log.lines_.size(), 7);
}

void TestCommands::renameDryRunMakesNoDirectoryCall()
{
    platform::ScopedPlatform<platform::ObjectAccess> o(objects_);
    FakeLog log(trace_, {u";;;a;"_s + Dn(u"x"_s), u";;;same;"_s + Dn(u"same"_s)});
    FakeProgress progress(trace_);
    RenameOptions dryRun;
    dryRun.dryRun = true;
    RunRenameCommand({u"srv"_s, u"%ID%"_s, LinesOf(log)}, log, progress, dryRun);
    // A dry run logs [MOVING] without [OK] and still logs [-----] for unchanged lines.
    QCOMPARE(log.lines_.mid(2), (QStringList{QString(112, u'#'),
                                            u"[MOVING] \""_s + Dn(u"x"_s) + u"\" -> \""_s + Dn(u"a"_s) + u'"',
                                            u"[-----] "_s + Dn(u"same"_s)}));
    // Not even a bind is made in a dry run.
    QVERIFY(objects_.binds.empty());
}

void TestCommands::appendRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("tab") << u"a\tb"_s << QStringList{u"a    b"_s};
    QTest::newRow("CR LF") << u"x\r\ny"_s << QStringList{u"x"_s, u"y"_s};
    QTest::newRow("LF removed") << u"x\n"_s << QStringList{u"x"_s};
    // A lone CR splits the line like CR LF, giving two empty lines.
    QTest::newRow("lone CR") << u"\r"_s << QStringList{QString(), QString()};
    QTest::newRow("empty") << QString() << QStringList{QString()};
}

void TestCommands::appendRule()
{
    QFETCH(QString, text);
    QTEST(SplitForAppend(text), "lines");
}

void TestCommands::progressClamp_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("kept");
    // Positions are clamped into [0, maximum], and a zero maximum keeps only 0.
    QTest::newRow("above") << 12 << 10 << 10;
    QTest::newRow("negative") << -5 << 10 << 0;
    QTest::newRow("inside") << 7 << 10 << 7;
    QTest::newRow("zero maximum") << 3 << 0 << 0;
}

void TestCommands::progressClamp()
{
    QFETCH(int, position);
    QFETCH(int, maximum);
    QTEST(ClampProgressPosition(position, maximum), "kept");
}

// Runs the tests without a GUI application. The view, progress indicator and pump are all fakes.
QTEST_GUILESS_MAIN(TestCommands)
#include "tst_commands.moc"
