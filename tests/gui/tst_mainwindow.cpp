// The window lumeran over fakes of the platform: its start-up in both languages,
// the place of every control, the keyboard, the completion, nested commands and
// the error box.
#include "commands/Defaults.h"
#include "commands/InterfaceLanguage.h"
#include "commands/RenameCommand.h"
#include "gui/ErrorBox.h"
#include "gui/widgets/GlowButton.h"
#include "gui/logview/LogViewWidget.h"
#include "gui/MainWindow.h"
#include "gui/widgets/PortSpinBox.h"
#include "gui/widgets/ProgressBarWidget.h"
#include "gui/widgets/ScopeComboBox.h"
#include "commands/RenameJournal.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/JournalHome.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QAccessible>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <optional>
#include <stdexcept>

using namespace lumeran;
using namespace lumeran::testing;
using namespace Qt::StringLiterals;

namespace {

// The log line a search writes for the one user FakeWorld adds. Given addUser's arguments, its
// fields are title, first name, last name, id and distinguished name, joined by semicolons in that
// order.
const QString kRecord = u"Mr;John;Doe;jdoe;CN=jdoe,OU=TovrinAdm,DC=corp,DC=example,DC=com"_s;

// Throws from every bind: a failure that no command catches.
class ThrowingObjectAccess final : public platform::ObjectAccess {
public:
    // Set by errorBox from its row, so the thrown text can be compared with what the box shows
    // after ErrorBoxText's rule.
    std::string message;
    platform::HRESULT getObject(const char16_t*, platform::ObjectInterface,
                                std::unique_ptr<platform::DirectoryObject>&) override
    {
        // The output pointer is never filled, so the caller gets neither an object nor a status,
        // only the exception.
        throw std::runtime_error(message);
    }
};

// The whole platform replaced for one test: a user of domain CORP logged on through
// DC01, the domain corp.example.com, and a directory with one user.
struct FakeWorld {
    FakeKernel kernel;
    FakeNetwork network;
    FakeLdapClient ldap;
    FakeObjectAccess objects;
    // Each scope is built from a fake declared above it. C++ constructs members in declaration
    // order and destroys them in reverse, so every fake outlives the scope that refers to it.
    platform::ScopedPlatform<platform::KernelServices> kernelScope{kernel};
    platform::ScopedPlatform<platform::NetworkManagement> networkScope{network};
    platform::ScopedPlatform<platform::LdapClient> ldapScope{ldap};
    platform::ScopedPlatform<platform::ObjectAccess> objectScope{objects};
    // Chosen at start-up as the program does, before the window is built.
    std::optional<InterfaceLanguage> language;

    // The default ENU gives the English interface; startTexts, labels and the other language tests
    // pass other locale names.
    explicit FakeWorld(const QString& locale = u"ENU"_s)
    {
        kernel.localeName = locale;
        // LOGONSERVER carries the two leading backslashes of a UNC name; startValues expects the
        // server field to show DC01 without them.
        kernel.environment = {{u"LOGONSERVER"_s, u"\\\\DC01"_s}, {u"USERDOMAIN"_s, u"CORP"_s}};
        // The trust's DNS name is in mixed case here, and startValues expects DomainDnsName in
        // lower case.
        network.trusts = {{u"CORP"_s, u"Corp.Example.COM"_s}};
        addUser(u"jdoe"_s, u"Doe"_s, u"John"_s, u"Mr"_s);
        // Emplaced after localeName is set, so the language follows the locale the test passed;
        // startTexts checks isFrench against it.
        language.emplace();
    }
    // Registers one user in both fakes. Its DN joins the LDAP entries a search returns, and the
    // object store gets the four attributes the formulas name. Each further call adds one more
    // search result, as commandsRunThroughTheWindow shows with two.
    void addUser(const QString& id, const QString& last, const QString& first, const QString& title)
    {
        const QString dn = u"CN=%1,OU=TovrinAdm,DC=corp,DC=example,DC=com"_s.arg(id);
        ldap.entries.push_back(dn);
        objects.objects.insert(dn, {{u"sAMAccountName"_s, id}, {u"sn"_s, last}, {u"givenName"_s, first},
                                    {u"title"_s, title}});
    }
};

QStringList Lines(const LogViewWidget* memo)
{
    return LinesOf(*memo);
}

// Returns false if the window is not activated within qWaitForWindowActive's timeout. The keyboard
// tests need an active window because their key clicks go to its window handle.
bool ShowActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// The named control that holds the focus (a field's inner editor counts as the field).
QString FocusedControl()
{
    // Walks up from the focus widget to the first ancestor whose name is set and does not begin
    // with qt_, the prefix of Qt's internal children. An editable combo box's inner line edit thus
    // reports as the combo box, and an empty string means no named control has focus.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_"))
            return w->objectName();
    }
    return {};
}

// Runs check on the next modal box, then closes it with its OK button.
void OnNextMessageBox(const std::function<void(QMessageBox*)>& check)
{
    // The box is shown modally, so the click that opens it does not return until it closes. A
    // timer firing every 10 ms from the event loop reaches the box while it is open; until a modal
    // QMessageBox is active each tick does nothing.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, check] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // The timer is stopped before check runs, so a slow check cannot make it fire on the same
        // box again.
        poll->stop();
        poll->deleteLater();
        check(box);
        // Pressing OK closes the box, which lets the click that opened it return and the test
        // continue.
        box->button(QMessageBox::Ok)->click();
    });
    poll->start(10);
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startTexts_data();
    void startTexts();
    void startValues_data();
    void startValues();
    void geometry_data();
    void geometry();
    void labels_data();
    void labels();
    void look();
    void tabOrder();
    void accessibleNamesAndRoles_data();
    void accessibleNamesAndRoles();
    void enterAndSpace_data();
    void enterAndSpace();
    void enterClosesOpenList_data();
    void enterClosesOpenList();
    void formulaListShowsWhatTheKeysHighlight_data();
    void formulaListShowsWhatTheKeysHighlight();
    void qtOwnTextsFollowTheLanguage_data();
    void qtOwnTextsFollowTheLanguage();
    void accelerator_data();
    void accelerator();
    void completion_data();
    void completion();
    void typedFormulaKeptOnLeaving();
    void renameReadsCompletedFormula();
    void logIsColoured();
    void renameOnFreshOrEmptiedLog_data();
    void renameOnFreshOrEmptiedLog();
    void commandsRunThroughTheWindow();
    void clickDuringSearchDoesNothing();
    void doubleClickRunsTwice();
    void errorBox_data();
    void errorBox();
    void renameKeepsAJournal();
    void unwritableJournalShowsTheErrorBox();
};

// Only locale names that begin with upper-case FR give French. Lower case, FR further in, a lone F
// and an unreadable, empty name all fall back to English.
void TestMainWindow::startTexts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("french");
    QTest::newRow("FRA") << u"FRA"_s << true;
    QTest::newRow("FRB") << u"FRB"_s << true;
    QTest::newRow("FRC") << u"FRC"_s << true;
    QTest::newRow("FRS") << u"FRS"_s << true;
    QTest::newRow("ENU") << u"ENU"_s << false;
    QTest::newRow("DEU") << u"DEU"_s << false;
    QTest::newRow("unreadable locale") << QString() << false;
    QTest::newRow("lower case fra") << u"fra"_s << false;
    QTest::newRow("FR not at the start") << u"XFR"_s << false;
    QTest::newRow("F alone") << u"F"_s << false;
}

void TestMainWindow::startTexts()
{
    QFETCH(QString, locale);
    QFETCH(bool, french);
    FakeWorld world(locale);
    // Built after FakeWorld, so construction reads the fake locale, environment and network;
    // startValues shows the constructor already queries the trusts.
    TFichePrincipale window;

    QCOMPARE(world.language->isFrench(), french);
    // The title carries no language, so it is identical in every row.
    QCOMPARE(window.windowTitle(), u":: Lumeran :: V2.1"_s);
    const auto pick = [french](const QString& fr, const QString& en) { return french ? fr : en; };
    QCOMPARE(window.labelOf(window.EServeur)->text(), pick(u"Serveur"_s, u"Server"_s));
    QCOMPARE(window.labelOf(window.SEPort)->text(), u"Port"_s);
    QCOMPARE(window.labelOf(window.CBScope)->text(), pick(u"Etendue"_s, u"Scope"_s));
    QCOMPARE(window.labelOf(window.EBase)->text(), u"Base"_s);
    QCOMPARE(window.labelOf(window.EFiltre)->text(), pick(u"Filtre"_s, u"Filter"_s));
    QCOMPARE(window.labelOf(window.CBCN)->text(), pick(u"Formule CN"_s, u"CN formula"_s));
    // Only the French caption has a mnemonic, &R, and the rename button's French caption starts
    // with &R as well; accelerator relies on both facts.
    QCOMPARE(window.BtnRechercher->text(), pick(u"&Rechercher"_s, u"Find"_s));
    QCOMPARE(window.btnRenommer->text(),
             pick(u"&Renommer le CN avec la formule indiqu\u00E9e"_s, u"Rename CN with specified formula"_s));
    QCOMPARE(window.GroupBox1->title(), pick(u" Annuaire LDAP "_s, u" LDAP Directory "_s));
    QCOMPARE(window.GroupBox2->title(), pick(u" Donn\u00E9es  LDAP "_s, u" LDAP Data "_s));

    // The same in both languages.
    QStringList scopes;
    for (int i = 0; i < window.CBScope->count(); ++i)
        scopes << window.CBScope->itemText(i);
    QCOMPARE(scopes, (QStringList{u"Base"_s, u"Un niveau"_s, u"Sous niveaux"_s}));
    QStringList presets;
    for (int i = 0; i < window.CBCN->count(); ++i)
        presets << window.CBCN->itemText(i);
    // The five presets in this order; completion and formulaListShowsWhatTheKeysHighlight depend
    // on it, since the first match or the next highlighted item follows list order.
    QCOMPARE(presets, (QStringList{u"%USER_ID%"_s, u"%USER_LAST_NAME% %USER_FIRST_NAME% (%USER_ID%)"_s,
                                   u"%USER_TITLE% %USER_LAST_NAME% %USER_FIRST_NAME% (%USER_ID%)"_s,
                                   u"%USER_LAST_NAME% %USER_FIRST_NAME% %USER_ID%"_s,
                                   u"%USER_TITLE% %USER_LAST_NAME% %USER_FIRST_NAME% %USER_ID%"_s}));
}

// Rows vary LOGONSERVER, USERDOMAIN and the trust query's status. When the logon server WS17
// matches the user domain ws17 apart from case, the server becomes DC02, the fake controller name,
// and not the logon server. A nonzero trust status leaves both domain names empty and the base
// with no DC parts.
void TestMainWindow::startValues_data()
{
    QTest::addColumn<QString>("logonServer"); // empty: not set
    QTest::addColumn<QString>("userDomain");
    QTest::addColumn<quint32>("trustsStatus");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("netbios");
    QTest::addColumn<QString>("dns");
    QTest::newRow("domain logon") << u"\\\\DC01"_s << u"CORP"_s << 0u << u"DC01"_s
                                  << u"OU=TovrinAdm,DC=corp,DC=example,DC=com"_s << u"CORP"_s
                                  << u"corp.example.com"_s;
    QTest::newRow("local logon asks for the controller") << u"\\\\WS17"_s << u"ws17"_s << 0u << u"DC02"_s
                                                         << u"OU=TovrinAdm,DC=corp,DC=example,DC=com"_s
                                                         << u"CORP"_s << u"corp.example.com"_s;
    QTest::newRow("no logon server") << QString() << u"CORP"_s << 0u << QString()
                                     << u"OU=TovrinAdm,DC=corp,DC=example,DC=com"_s << u"CORP"_s
                                     << u"corp.example.com"_s;
    QTest::newRow("outside any domain") << u"\\\\DC01"_s << u"CORP"_s << 1355u << u"DC01"_s << u"OU=TovrinAdm,"_s
                                        << QString() << QString();
}

void TestMainWindow::startValues()
{
    QFETCH(QString, logonServer);
    QFETCH(QString, userDomain);
    QFETCH(quint32, trustsStatus);
    QFETCH(QString, server);
    QFETCH(QString, base);
    QFETCH(QString, netbios);
    QFETCH(QString, dns);
    FakeWorld world;
    // The environment is rebuilt for each row; clearing it first makes LOGONSERVER absent rather
    // than empty when a row leaves it out.
    world.kernel.environment.clear();
    if (!logonServer.isEmpty())
        world.kernel.environment.insert(u"LOGONSERVER"_s, logonServer);
    world.kernel.environment.insert(u"USERDOMAIN"_s, userDomain);
    // Written with UNC backslashes like LOGONSERVER; the row that uses it expects DC02 without
    // them.
    world.network.dcName = u"\\\\DC02"_s;
    world.network.trustsStatus = trustsStatus;
    TFichePrincipale window;

    QCOMPARE(window.EServeur->text(), server);
    // Exactly one trust query is made, and it goes to the server the field shows, even when that
    // server is empty.
    QCOMPARE(world.network.trustQueries.size(), size_t(1));
    QCOMPARE(world.network.trustQueries.front().second, server);
    QCOMPARE(window.EBase->text(), base);
    // The domain names are read from globals after the window is built, not from any control.
    QCOMPARE(DomainNetbiosName, netbios);
    QCOMPARE(DomainDnsName, dns);
    QCOMPARE(window.SEPort->text(), u"389"_s);
    QCOMPARE(window.SEPort->value(), 389);
    QCOMPARE(window.CBScope->currentIndex(), 2);
    QCOMPARE(window.CBScope->currentText(), u"Sous niveaux"_s);
    QCOMPARE(window.EFiltre->text(), u"(ObjectClass=user)"_s);
    QCOMPARE(window.CBCN->currentText(), u"%USER_ID%"_s);
    // The box shows the first preset's text while currentIndex stays -1, so no list item is
    // selected.
    QCOMPARE(window.CBCN->currentIndex(), -1);
    // A fresh log holds one empty line, not zero lines; renameOnFreshOrEmptiedLog depends on that
    // difference.
    QCOMPARE(Lines(window.Memo), QStringList{QString()});
    QCOMPARE(window.ProgressBar->position(), 0);
    QCOMPARE(window.ProgressBar->maximum(), 100);
    // Still hidden, yet every control stands at its place.
    QVERIFY(!window.isVisible());
    // At the design size the filter's width 417 is 949 - 12 - 520, and the panel's top 448 is 469
    // - 21.
    QCOMPARE(window.EFiltre->geometry(), QRect(520, 40, 417, 21));
    QCOMPARE(window.Panel1->geometry(), QRect(0, 448, 949, 21));
    // The label's last pixel column plus one, plus the 4-pixel gap, reaches 72, the x of the first
    // column of fields.
    QCOMPARE(window.labelOf(window.CBCN)->geometry().right() + 1 + 4, 72);
}

// Rows cover the design size and one larger and one smaller size. The bands span the full width,
// and group 2 takes the height left after 97 for group 1, 16 for the bar and 21 for the panel: at
// 469 that is 335. Fixed fields keep their place while the filter stretches to 12 pixels short of
// the right edge.
void TestMainWindow::geometry_data()
{
    QTest::addColumn<QSize>("windowSize");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("expected");
    const QSize design(949, 469);
    const QSize larger(1200, 600);
    const QSize smaller(800, 300);
    for (const QSize& size : {design, larger, smaller}) {
        const int w = size.width();
        const int h = size.height();
        const QString at = u" at %1x%2"_s.arg(w).arg(h);
        const auto row = [&](const char* control, QRect expected) {
            QTest::newRow(qPrintable(QString::fromLatin1(control) + at)) << size << QString::fromLatin1(control)
                                                                         << expected;
        };
        row("GroupBox1", QRect(0, 0, w, 97));
        row("GroupBox2", QRect(0, 97, w, h - 97 - 16 - 21));
        row("ProgressBar", QRect(0, h - 21 - 16, w, 16));
        row("Panel1", QRect(0, h - 21, w, 21));
        row("EServeur", QRect(72, 16, 409, 21));
        row("SEPort", QRect(520, 12, 121, 22));
        row("CBScope", QRect(696, 12, 145, 22));
        row("EBase", QRect(72, 43, 409, 21));
        row("EFiltre", QRect(520, 40, w - 12 - 520, 21));
        row("CBCN", QRect(72, 70, 409, 21));
        // QWidget::geometry is relative to the parent, so the buttons' y of 0 is measured inside
        // their parent widget, not the window.
        row("BtnRechercher", QRect(2, 0, 85, 21));
        row("btnRenommer", QRect(88, 0, 244, 21));
    }
}

void TestMainWindow::geometry()
{
    QFETCH(QSize, windowSize);
    QFETCH(QString, control);
    QFETCH(QRect, expected);
    FakeWorld world;
    TFichePrincipale window;
    QVERIFY(ShowActive(window));
    // The window opens at the design size before any resize, with group 2 at 469 - 97 - 16 - 21 =
    // 335.
    QCOMPARE(window.size(), QSize(949, 469));
    QCOMPARE(window.GroupBox2->height(), 335);
    window.resize(windowSize);
    // Waits, since the window system may apply a resize after resize() returns.
    QTRY_COMPARE(window.size(), windowSize);
    auto* widget = window.findChild<QWidget*>(control);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), expected);
    // The log view fills its group inside the frame, below the caption.
    const QRect memo = window.Memo->geometry();
    QVERIFY(window.GroupBox2->rect().contains(memo));
    QVERIFY(memo.top() >= window.GroupBox2->fontMetrics().height());
    QCOMPARE(window.GroupBox2->width() - memo.width(), 4);
    // memo.bottom() is the last pixel row, so height minus bottom minus 1 counts the rows left
    // under the log view: 2.
    QCOMPARE(window.GroupBox2->height() - memo.bottom() - 1, 2);
}

// One row per field per language, twelve in all, named such as "FRA EServeur".
void TestMainWindow::labels_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("field");
    for (const QString& locale : {u"FRA"_s, u"ENU"_s}) {
        for (const char* field : {"EServeur", "SEPort", "CBScope", "EBase", "EFiltre", "CBCN"})
            QTest::newRow(qPrintable(locale + u' ' + QString::fromLatin1(field))) << locale
                                                                               << QString::fromLatin1(field);
    }
}

void TestMainWindow::labels()
{
    QFETCH(QString, locale);
    QFETCH(QString, field);
    FakeWorld world(locale);
    TFichePrincipale window;
    QVERIFY(ShowActive(window));
    auto* widget = window.findChild<QWidget*>(field);
    QLabel* label = window.labelOf(widget);
    QVERIFY(label);
    // Label and field share a parent, so their rectangles are in the same coordinates and can be
    // compared directly.
    QCOMPARE(label->parentWidget(), widget->parentWidget());
    // The text ends 4 pixels left of the field, centred on it vertically.
    QCOMPARE(label->geometry().right() + 1 + 4, widget->x());
    QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // The label is at least as wide as its text in either language, so a longer French caption is
    // not clipped.
    QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(label->text()));
    QVERIFY(qAbs(label->geometry().center().y() - widget->geometry().center().y()) <= 1);
    QCOMPARE(QFontInfo(label->font()).pixelSize(), 11);
}

void TestMainWindow::look()
{
    FakeWorld world;
    TFichePrincipale window;
    QVERIFY(ShowActive(window));
    // The same colour is expected on the window and, below, on each of the three bands.
    QCOMPARE(window.palette().color(QPalette::Window), QColor(0x97C0EA));
    for (QWidget* band : {static_cast<QWidget*>(window.GroupBox1), static_cast<QWidget*>(window.GroupBox2),
                          static_cast<QWidget*>(window.Panel1)})
        QCOMPARE(band->palette().color(QPalette::Window), QColor(0x97C0EA));
    QCOMPARE(window.font().pixelSize(), 11);
    QCOMPARE(window.font().families().value(0), u"Tahoma"_s);
    QCOMPARE(window.Panel1->frameShadow(), QFrame::Raised);
    QCOMPARE(window.Panel1->lineWidth(), 1);
    QVERIFY(!window.windowIcon().isNull());
    // A progress bar without focus stays out of the order that tabOrder walks.
    QCOMPARE(window.ProgressBar->focusPolicy(), Qt::NoFocus);
    const QImage image = window.grab().toImage();
    // Grabbing the window checks what is actually painted, not only the palette, at a point 600
    // pixels in and 10 down inside Panel1.
    QCOMPARE(QColor(image.pixel(window.Panel1->x() + 600, window.Panel1->y() + 10)), QColor(0x97C0EA));
}

void TestMainWindow::tabOrder()
{
    FakeWorld world;
    TFichePrincipale window;
    QVERIFY(ShowActive(window));
    // The search button holds the focus when the window opens.
    QCOMPARE(FocusedControl(), u"BtnRechercher"_s);
    QStringList visited{FocusedControl()};
    // Ten Tabs from the search button visit every one of the eleven named controls once, buttons
    // first.
    for (int i = 0; i < 10; ++i) {
        QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
        visited << FocusedControl();
    }
    // Preview and Undo follow the two buttons they sit beside.
    QCOMPARE(visited, (QStringList{u"BtnRechercher"_s, u"btnRenommer"_s, u"BtnApercu"_s, u"BtnAnnuler"_s,
                                   u"EServeur"_s, u"SEPort"_s, u"CBScope"_s, u"EBase"_s, u"EFiltre"_s, u"CBCN"_s,
                                   u"Memo"_s}));
    // The log view keeps Tab as text.
    QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
    QCOMPARE(FocusedControl(), u"Memo"_s);
    QVERIFY(window.Memo->toPlainText().contains(u'\t') || window.Memo->toPlainText().contains(u"    "_s));
    window.EServeur->setFocus();
    // Shift+Tab from the server field lands on the undo button, so the buttons come before the
    // fields in the order.
    QTest::keyClick(window.windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(FocusedControl(), u"BtnAnnuler"_s);
}

namespace {

// Every control a screen reader reaches from the window: its name and role, by object name.
void CollectAccessible(QAccessibleInterface* node, QHash<QString, std::pair<QString, QAccessible::Role>>& found)
{
    // Depth-first over the whole accessibility tree. Nodes without an object name are not
    // recorded, but their children are still visited. A later node with the same object name
    // replaces the earlier one, because QHash::insert overwrites.
    if (!node)
        return;
    if (QObject* object = node->object(); object && !object->objectName().isEmpty()) {
        QString name = node->text(QAccessible::Name);
        // Qt names a combo box on Unix by its value and gives its label as the relation
        // AT-SPI reads (Orca says "Scope, combo box, Sous niveaux").
        const auto labels = node->relations(QAccessible::Label);
        if (node->role() == QAccessible::ComboBox && !labels.isEmpty())
            name = labels.first().first->text(QAccessible::Name);
        found.insert(object->objectName(), {name, node->role()});
    }
    for (int i = 0; i < node->childCount(); ++i)
        CollectAccessible(node->child(i), found);
}

} // namespace

// Matched to the controls list in accessibleNamesAndRoles by index. The log view and the progress
// bar have no visible label, yet each still gets a name in both languages.
void TestMainWindow::accessibleNamesAndRoles_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("names");
    // In the order of the controls below.
    QTest::newRow("English") << u"ENU"_s
                             << QStringList{u"Server"_s, u"Port"_s, u"Scope"_s, u"Base"_s, u"Filter"_s,
                                            u"CN formula"_s, u"Log"_s, u"Progress"_s, u"Find"_s,
                                            u"Rename CN with specified formula"_s, u"Preview"_s, u"Undo a pass..."_s};
    QTest::newRow("French") << u"FRA"_s
                            << QStringList{u"Serveur"_s, u"Port"_s, u"Etendue"_s, u"Base"_s, u"Filtre"_s,
                                           u"Formule CN"_s, u"Journal"_s, u"Progression"_s, u"Rechercher"_s,
                                           u"Renommer le CN avec la formule indiqu\u00E9e"_s, u"Aper\u00E7u"_s,
                                           u"Annuler une passe..."_s};
}

void TestMainWindow::accessibleNamesAndRoles()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, names);
    FakeWorld world(locale);
    TFichePrincipale window;
    QVERIFY(ShowActive(window));
    QHash<QString, std::pair<QString, QAccessible::Role>> found;
    CollectAccessible(QAccessible::queryAccessibleInterface(&window), found);
    const QList<std::pair<QString, QAccessible::Role>> controls{
        {u"EServeur"_s, QAccessible::EditableText}, {u"SEPort"_s, QAccessible::SpinBox},
        {u"CBScope"_s, QAccessible::ComboBox},      {u"EBase"_s, QAccessible::EditableText},
        {u"EFiltre"_s, QAccessible::EditableText},  {u"CBCN"_s, QAccessible::ComboBox},
        {u"Memo"_s, QAccessible::EditableText},     {u"ProgressBar"_s, QAccessible::ProgressBar},
        {u"BtnRechercher"_s, QAccessible::Button},  {u"btnRenommer"_s, QAccessible::Button},
        {u"BtnApercu"_s, QAccessible::Button},      {u"BtnAnnuler"_s, QAccessible::Button},
    };
    // Guards the pairing by index: a row with a name too many or too few fails here instead of
    // reading past either list.
    QCOMPARE(controls.size(), names.size());
    for (qsizetype i = 0; i < controls.size(); ++i) {
        const auto& [objectName, role] = controls.at(i);
        // QVERIFY2 puts the missing control's name into the failure message.
        QVERIFY2(found.contains(objectName), qPrintable(objectName));
        QCOMPARE(found.value(objectName).first, names.at(i));
        QCOMPARE(found.value(objectName).second, role);
    }
    // The log view also carries a non-empty accessible description.
    QVERIFY(!QAccessible::queryAccessibleInterface(window.Memo)->text(QAccessible::Description).isEmpty());
}

// Enter in any field, or keypad Enter with KeypadModifier, clicks the search button once; with
// Shift, Ctrl or Alt it does nothing. In the log view Enter breaks the line. On a button, Enter
// and Space click that button, and Escape clicks neither.
void TestMainWindow::enterAndSpace_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("searches");
    QTest::addColumn<int>("renames");
    const int enter = int(Qt::Key_Return);
    const int none = int(Qt::NoModifier);
    for (const char* field : {"EServeur", "SEPort", "CBScope", "EBase", "EFiltre", "CBCN"})
        QTest::newRow(qPrintable(u"Enter in "_s + QString::fromLatin1(field))) << QString::fromLatin1(field) << enter
                                                                             << none << 1 << 0;
    QTest::newRow("keypad Enter in EFiltre") << u"EFiltre"_s << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1
                                             << 0;
    QTest::newRow("Shift+Enter in EFiltre") << u"EFiltre"_s << enter << int(Qt::ShiftModifier) << 0 << 0;
    QTest::newRow("Ctrl+Enter in EFiltre") << u"EFiltre"_s << enter << int(Qt::ControlModifier) << 0 << 0;
    QTest::newRow("Alt+Enter in EFiltre") << u"EFiltre"_s << enter << int(Qt::AltModifier) << 0 << 0;
    QTest::newRow("Shift+Enter in CBCN") << u"CBCN"_s << enter << int(Qt::ShiftModifier) << 0 << 0;
    QTest::newRow("Escape in EFiltre") << u"EFiltre"_s << int(Qt::Key_Escape) << none << 0 << 0;
    QTest::newRow("Enter in the log view") << u"Memo"_s << enter << none << 0 << 0;
    QTest::newRow("Enter on the search button") << u"BtnRechercher"_s << enter << none << 1 << 0;
    QTest::newRow("Enter on the rename button") << u"btnRenommer"_s << enter << none << 0 << 1;
    QTest::newRow("Space on the search button") << u"BtnRechercher"_s << int(Qt::Key_Space) << none << 1 << 0;
    QTest::newRow("Space on the rename button") << u"btnRenommer"_s << int(Qt::Key_Space) << none << 0 << 1;
    QTest::newRow("Escape on the rename button") << u"btnRenommer"_s << int(Qt::Key_Escape) << none << 0 << 0;
}

void TestMainWindow::enterAndSpace()
{
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, searches);
    QFETCH(int, renames);
    FakeWorld world;
    TFichePrincipale window;
    QVERIFY(ShowActive(window));
    window.findChild<QWidget*>(control)->setFocus();
    QTRY_COMPARE(FocusedControl(), control);
    // Counted before the key, so the log view row can check that exactly one line was added.
    const int linesBefore = window.Memo->count();
    // The spies count clicked signals, so a key passes only if the command is started through the
    // button's click.
    QSignalSpy searchClicks(window.BtnRechercher, &QAbstractButton::clicked);
    QSignalSpy renameClicks(window.btnRenommer, &QAbstractButton::clicked);

    QTest::keyClick(window.windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QCOMPARE(searchClicks.size(), searches);
    QCOMPARE(renameClicks.size(), renames);
    // Each search click reaches the fake LDAP client exactly once, so searches equal clicks.
    QCOMPARE(int(world.ldap.searches.size()), searches);
    if (searches > 0)
        QCOMPARE(Lines(window.Memo), QStringList{kRecord});
    if (control == u"Memo"_s && modifiers == int(Qt::NoModifier))
        QCOMPARE(window.Memo->count(), linesBefore + 1); // the line was broken
    if (control == u"CBCN"_s)
        QCOMPARE(window.CBCN->count(), 5); // Enter adds no preset
}

void TestMainWindow::enterClosesOpenList_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("scope list") << u"CBScope"_s;
    QTest::newRow("formula box") << u"CBCN"_s;
}

void TestMainWindow::enterClosesOpenList()
{
    QFETCH(QString, control);
    FakeWorld world;
    TFichePrincipale window;
    QVERIFY(ShowActive(window));
    auto* box = window.findChild<QComboBox*>(control);
    box->setFocus();
    // Only the editable box gets a typed formula that matches no preset, so closing the list must
    // not swap it for the highlighted item.
    if (box->isEditable())
        box->setEditText(u"CN-x %USER_ID%"_s); // a typed formula, no preset
    const QString textBefore = box->currentText();
    const int indexBefore = box->currentIndex();
    box->showPopup();
    QTRY_VERIFY(box->view()->isVisible());
    QSignalSpy searchClicks(window.BtnRechercher, &QAbstractButton::clicked);
    // The open popup takes this Return and closes; the window must not also treat it as a search
    // Enter.
    QTest::keyClick(window.windowHandle(), Qt::Key_Return);
    QTRY_VERIFY(!box->view()->isVisible());
    // Gives any queued click a chance to arrive before the counts are compared.
    QTest::qWait(50);
    QCOMPARE(searchClicks.size(), 0);
    QCOMPARE(int(world.ldap.searches.size()), 0);
    // Nothing else: the box shows what it showed.
    QCOMPARE(box->currentText(), textBefore);
    QCOMPARE(box->currentIndex(), indexBefore);
    // The next Enter in a field runs the search again.
    window.EFiltre->setFocus();
    QTest::keyClick(window.windowHandle(), Qt::Key_Return);
    // Waits for the click in case it is delivered through the event loop.
    QTRY_COMPARE(searchClicks.size(), 1);
}

// In the second row the box starts on preset 1: Down highlights preset 2, End the last (4), Up
// preset 3, and keypad Enter closes on it. In the first row the typed text matches no preset, so
// the first Down shows preset 0. Escape restores what was typed before the list opened.
void TestMainWindow::formulaListShowsWhatTheKeysHighlight_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("keys"); // pressed in the open list, the last one closes it
    QTest::addColumn<QStringList>("shown"); // what the box shows after each key
    const QStringList presets = FormulaPresets();
    QTest::newRow("Down, Down, Enter takes the second preset")
        << u"CN-x %USER_ID%"_s << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}
        << QStringList{presets.at(0), presets.at(1), presets.at(1)};
    QTest::newRow("from the preset shown, Down, End, Up, Enter")
        << presets.at(1) << QList<int>{Qt::Key_Down, Qt::Key_End, Qt::Key_Up, Qt::Key_Enter}
        << QStringList{presets.at(2), presets.at(4), presets.at(3), presets.at(3)};
    QTest::newRow("Enter at once keeps the typed formula") << u"CN-x %USER_ID%"_s << QList<int>{Qt::Key_Return}
                                                           << QStringList{u"CN-x %USER_ID%"_s};
    QTest::newRow("Escape returns to the typed formula")
        << u"CN-x %USER_ID%"_s << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Escape}
        << QStringList{presets.at(0), presets.at(1), u"CN-x %USER_ID%"_s};
}

// The open list works as a drop-down list: the box shows the preset the keys highlight,
// Enter closes the list on it, and neither runs the search.
void TestMainWindow::formulaListShowsWhatTheKeysHighlight()
{
    QFETCH(QString, typed);
    QFETCH(QList<int>, keys);
    QFETCH(QStringList, shown);
    FakeWorld world;
    TFichePrincipale window;
    QVERIFY(ShowActive(window));
    window.CBCN->setFocus();
    window.CBCN->setEditText(typed);
    window.CBCN->showPopup();
    QTRY_VERIFY(window.CBCN->view()->isVisible());
    QSignalSpy searchClicks(window.BtnRechercher, &QAbstractButton::clicked);
    // Checked after every key, so the box has to follow the highlight as it moves, not only when
    // the list closes.
    for (qsizetype i = 0; i < keys.size(); ++i) {
        QTest::keyClick(window.windowHandle(), Qt::Key(keys.at(i)));
        QCOMPARE(window.CBCN->currentText(), shown.at(i));
    }
    QTRY_VERIFY(!window.CBCN->view()->isVisible());
    QTest::qWait(50);
    QCOMPARE(window.CBCN->currentText(), shown.back());
    QCOMPARE(searchClicks.size(), 0);
    // Still five items: closing the list, even on a typed formula, adds none.
    QCOMPARE(window.CBCN->count(), 5);
}

void TestMainWindow::qtOwnTextsFollowTheLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("fieldUndo");
    QTest::addColumn<QString>("boxButton");
    QTest::newRow("English") << u"ENU"_s << u"&Undo"_s << u"Help"_s;
    QTest::newRow("French") << u"FRA"_s << u"&Annuler"_s << u"Aide"_s;
}

// Texts that come from Qt itself (a field's context menu, a message box's buttons) speak
// the interface language; the log view's menu keeps its English captions.
void TestMainWindow::qtOwnTextsFollowTheLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, fieldUndo);
    QFETCH(QString, boxButton);
    FakeWorld world(locale);
    TFichePrincipale window;
    // createStandardContextMenu returns a menu the caller owns, so unique_ptr deletes it.
    const std::unique_ptr<QMenu> fieldMenu(window.EServeur->createStandardContextMenu());
    // section keeps the text before the tab, dropping the shortcut that may follow the entry's
    // caption.
    QCOMPARE(fieldMenu->actions().front()->text().section(u'\t', 0, 0), fieldUndo);
    const std::unique_ptr<QMenu> logMenu = window.Memo->createLogContextMenu();
    QCOMPARE(logMenu->actions().front()->text(), u"Undo"_s);
    QMessageBox box(QMessageBox::Critical, QString(), QString(), QMessageBox::Ok | QMessageBox::Help);
    QCOMPARE(box.button(QMessageBox::Help)->text(), boxButton);
    // OK reads the same in both languages.
    QCOMPARE(box.button(QMessageBox::Ok)->text(), u"OK"_s);
}

// In French both captions begin with &R. Alt+R in a field and R or Alt+R on the rename button must
// all click the search button, while a plain R in a field is typed as text. English captions carry
// no mnemonic, so R does nothing there.
void TestMainWindow::accelerator_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("searches");
    QTest::newRow("French Alt+R in a field") << u"FRA"_s << u"EFiltre"_s << int(Qt::AltModifier) << 1;
    QTest::newRow("French Alt+R on the rename button") << u"FRA"_s << u"btnRenommer"_s << int(Qt::AltModifier) << 1;
    QTest::newRow("French R on the rename button") << u"FRA"_s << u"btnRenommer"_s << int(Qt::NoModifier) << 1;
    QTest::newRow("French R in a field is text") << u"FRA"_s << u"EServeur"_s << int(Qt::NoModifier) << 0;
    QTest::newRow("English Alt+R") << u"ENU"_s << u"EFiltre"_s << int(Qt::AltModifier) << 0;
    QTest::newRow("English R on a button") << u"ENU"_s << u"btnRenommer"_s << int(Qt::NoModifier) << 0;
}

void TestMainWindow::accelerator()
{
    QFETCH(QString, locale);
    QFETCH(QString, focus);
    QFETCH(int, modifiers);
    QFETCH(int, searches);
    FakeWorld world(locale);
    TFichePrincipale window;
    QVERIFY(ShowActive(window));
    window.findChild<QWidget*>(focus)->setFocus();
    QTRY_COMPARE(FocusedControl(), focus);
    QSignalSpy searchClicks(window.BtnRechercher, &QAbstractButton::clicked);
    QSignalSpy renameClicks(window.btnRenommer, &QAbstractButton::clicked);
    // Twice: a shared accelerator must not move on to the rename button.
    for (int i = 0; i < 2; ++i) {
        QTest::keyClick(window.windowHandle(), Qt::Key_R, Qt::KeyboardModifiers(modifiers));
        // The pause after each press lets any delayed button click finish before the next press
        // and before the counts.
        QTest::qWait(250);
    }
    // Each press that reaches the search button counts once: 2 in the French rows that expect a
    // search, 0 in the rest.
    QCOMPARE(searchClicks.size(), 2 * searches);
    QCOMPARE(renameClicks.size(), 0);
}

// Typing completes inline from the presets, ignoring case and taking the first match in list
// order. "%USER_L" shows the whole second preset with the added "AST_NAME% ..." selected, and "%"
// gives %USER_ID%. Typed letters keep their own case. Text that is no preset's prefix, or is a
// whole preset, selects nothing. One Backspace removes the selected completion, and a second
// removes a typed character and completes nothing.
void TestMainWindow::completion_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("backspaces");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("selected");
    QTest::newRow("%USER_L") << u"%USER_L"_s << 0 << u"%USER_LAST_NAME% %USER_FIRST_NAME% (%USER_ID%)"_s
                             << u"AST_NAME% %USER_FIRST_NAME% (%USER_ID%)"_s;
    QTest::newRow("first preset in list order") << u"%"_s << 0 << u"%USER_ID%"_s << u"USER_ID%"_s;
    QTest::newRow("letter case ignored, typed case kept") << u"%user_t"_s << 0
                                                          << u"%user_tITLE% %USER_LAST_NAME% %USER_FIRST_NAME% (%USER_ID%)"_s
                                                          << u"ITLE% %USER_LAST_NAME% %USER_FIRST_NAME% (%USER_ID%)"_s;
    QTest::newRow("later preset") << u"%USER_LAST_NAME% %USER_FIRST_NAME% %"_s << 0
                                  << u"%USER_LAST_NAME% %USER_FIRST_NAME% %USER_ID%"_s << u"USER_ID%"_s;
    QTest::newRow("no preset") << u"CN-%USER_ID%"_s << 0 << u"CN-%USER_ID%"_s << QString();
    QTest::newRow("whole preset typed") << u"%USER_ID%"_s << 0 << u"%USER_ID%"_s << QString();
    QTest::newRow("backspace removes the completion") << u"%USER_L"_s << 1 << u"%USER_L"_s << QString();
    QTest::newRow("backspace completes nothing") << u"%USER_L"_s << 2 << u"%USER_"_s << QString();
}

void TestMainWindow::completion()
{
    QFETCH(QString, typed);
    QFETCH(int, backspaces);
    QFETCH(QString, shown);
    QFETCH(QString, selected);
    FakeWorld world;
    TFichePrincipale window;
    QVERIFY(ShowActive(window));
    window.CBCN->setFocus();
    window.CBCN->lineEdit()->selectAll();
    // Clearing with Select All and Delete goes through the keyboard like the typing that follows,
    // so every row starts from an empty box.
    QTest::keyClick(window.windowHandle(), Qt::Key_Delete);
    QCOMPARE(window.CBCN->currentText(), QString());
    for (QChar c : typed)
        QTest::keyClick(window.windowHandle(), c.toLatin1());
    for (int i = 0; i < backspaces; ++i)
        QTest::keyClick(window.windowHandle(), Qt::Key_Backspace);
    QCOMPARE(window.CBCN->currentText(), shown);
    QCOMPARE(window.CBCN->lineEdit()->selectedText(), selected);
    // Completion only fills the editor text; it never selects a list item.
    QCOMPARE(window.CBCN->currentIndex(), -1);
}

// Lower-case %user_id% matches the first preset ignoring case but is already a whole preset, so
// nothing is completed. Leaving with Tab must keep the typed case, not replace it with the
// preset's text.
void TestMainWindow::typedFormulaKeptOnLeaving()
{
    FakeWorld world;
    TFichePrincipale window;
    QVERIFY(ShowActive(window));
    window.CBCN->setFocus();
    window.CBCN->lineEdit()->selectAll();
    for (QChar c : u"%user_id%"_s)
        QTest::keyClick(window.windowHandle(), c.toLatin1());
    QCOMPARE(window.CBCN->currentText(), u"%user_id%"_s);
    QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
    QCOMPARE(FocusedControl(), u"Memo"_s);
    QCOMPARE(window.CBCN->currentText(), u"%user_id%"_s);
}

void TestMainWindow::renameReadsCompletedFormula()
{
    FakeWorld world;
    TFichePrincipale window;
    QVERIFY(ShowActive(window));
    // The search fills the log with the record the rename pass then works through.
    window.BtnRechercher->click();
    QCOMPARE(Lines(window.Memo), QStringList{kRecord});
    window.CBCN->setFocus();
    window.CBCN->lineEdit()->selectAll();
    for (QChar c : u"%USER_L"_s)
        QTest::keyClick(window.windowHandle(), c.toLatin1());
    // The rename takes the box's text with its inline completion: typing %USER_L leaves the second
    // preset shown, so the new CN is last name, first name and id in parentheses.
    window.btnRenommer->click();
    const QStringList lines = Lines(window.Memo);
    // The five lines are the record, a separator of 112 '#' characters, the move, the result and a
    // closing line; the first and last are not compared here.
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.at(1), QString(112, u'#'));
    QCOMPARE(lines.at(2), u"[MOVING] \"CN=jdoe,OU=TovrinAdm,DC=corp,DC=example,DC=com\" -> "
                          "\"CN=Doe John (jdoe),OU=TovrinAdm,DC=corp,DC=example,DC=com\""_s);
    QCOMPARE(lines.at(3), u"[OK]     \"CN=Doe John (jdoe),OU=TovrinAdm,DC=corp,DC=example,DC=com\""_s);
}

void TestMainWindow::logIsColoured()
{
    FakeWorld world;
    TFichePrincipale window;
    // LogStyler is a global that must be set once the window exists.
    QVERIFY(LogStyler);
    QVERIFY(ShowActive(window));
    window.Memo->clear();
    window.Memo->append(u"[OK]     \"CN=x,DC=y\""_s);
    // The colouring is applied through the event loop, so the new line has its formats only after
    // events are processed.
    QCoreApplication::processEvents();
    bool okLabel = false;
    // Formats live on the first block's layout. The four characters of "[OK]" must have a
    // background of 0,128,0 and white text.
    for (const QTextLayout::FormatRange& range : window.Memo->document()->firstBlock().layout()->formats()) {
        if (range.start == 0 && range.length == 4)
            okLabel = range.format.background().color() == QColor(0, 128, 0)
                      && range.format.foreground().color() == QColor(Qt::white);
    }
    QVERIFY(okLabel);
}

// A fresh log has one empty line, so a pass runs over it: it adds the separator and a summary with
// every count at 0, and sets the bar's maximum to 1. Once the user deletes all text the log has no
// lines, the pass does nothing, and the maximum stays at its starting 100.
void TestMainWindow::renameOnFreshOrEmptiedLog_data()
{
    QTest::addColumn<bool>("emptiedByUser");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("maximum");
    QTest::newRow("fresh window: one empty line")
        << false
        << QStringList{QString(), QString(112, u'#'),
                       u"// Pass done: 0 renamed, 0 unchanged, 0 failed, 0 not attempted. No journal: no rename was sent."_s}
        << 1;
    QTest::newRow("all text deleted: nothing happens") << true << QStringList{} << 100;
}

void TestMainWindow::renameOnFreshOrEmptiedLog()
{
    QFETCH(bool, emptiedByUser);
    QFETCH(QStringList, lines);
    QFETCH(int, maximum);
    FakeWorld world;
    TFichePrincipale window;
    QVERIFY(ShowActive(window));
    QCOMPARE(window.Memo->count(), 1);
    if (emptiedByUser) {
        window.Memo->setFocus();
        // Typing X, then Ctrl+A and Delete, removes every character through key presses as a user
        // would.
        QTest::keyClick(window.windowHandle(), Qt::Key_X);
        QTest::keyClick(window.windowHandle(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window.windowHandle(), Qt::Key_Delete);
        QCOMPARE(window.Memo->toPlainText(), QString());
    }
    // Existing comment covers the reason: events are processed before the click.
    QCoreApplication::processEvents(); // the colouring runs again meanwhile
    window.btnRenommer->click();
    QCOMPARE(Lines(window.Memo), lines);
    QCOMPARE(window.ProgressBar->maximum(), maximum);
}

void TestMainWindow::commandsRunThroughTheWindow()
{
    FakeWorld world(u"FRA"_s);
    world.addUser(u"asmith"_s, u"Smith"_s, u"Anna"_s, u"Ms"_s);
    TFichePrincipale window;
    QVERIFY(ShowActive(window));
    // For this text the fake records port 389, and 389 is 0x185, the digits after the $ with the
    // surrounding spaces dropped.
    window.SEPort->setText(u" $185 "_s);
    window.EFiltre->setText(u"(sn=*)"_s);
    // Index 1 of the scope list is "Un niveau", and the search sends scope 1.
    window.CBScope->setCurrentIndex(1);
    window.BtnRechercher->click();

    QCOMPARE(world.ldap.inits.size(), size_t(1));
    QCOMPARE(world.ldap.inits.front().host, u"DC01"_s);
    QCOMPARE(world.ldap.inits.front().port, 389u);
    QCOMPARE(world.ldap.searches.front().base, u"OU=TovrinAdm,DC=corp,DC=example,DC=com"_s);
    QCOMPARE(world.ldap.searches.front().filter, u"(sn=*)"_s);
    QCOMPARE(world.ldap.searches.front().scope, 1u);
    // One log line per entry, in the order the fake returns them.
    QCOMPARE(Lines(window.Memo),
             (QStringList{kRecord, u"Ms;Anna;Smith;asmith;CN=asmith,OU=TovrinAdm,DC=corp,DC=example,DC=com"_s}));
    QCOMPARE(window.ProgressBar->position(), 0);
    // After the search the bar is back at 0, with its maximum set to the number of entries, 2.
    QCOMPARE(window.ProgressBar->maximum(), 2);

    world.ldap.entries.clear();
    window.BtnRechercher->click();
    // With no entries the log holds only the French "nothing found" line, since this world uses
    // FRA.
    QCOMPARE(Lines(window.Memo), QStringList{u"Aucun \u00E9l\u00E9ment trouv\u00E9 !"_s});
}

// While a command runs the window takes no other: a rename clicked at the search's
// pump would work on a log the search is still filling.
void TestMainWindow::clickDuringSearchDoesNothing()
{
    FakeWorld world;
    // A second object with no attributes gives a rename started during the search something to
    // move; an empty moves list shows that none ran.
    world.objects.objects.insert(u"CN=jdoe,OU=Staff,DC=corp,DC=example,DC=com"_s, {});
    TFichePrincipale window;
    QVERIFY(ShowActive(window));
    QStringList enabledDuringSearch;
    // The single-shot fires from the events the search processes, when the log reads "LDAP search
    // ...". From there it tries each way to start a rename: the button, the slot called directly
    // and Alt+R.
    QTimer::singleShot(0, &window, [&] {
        QCOMPARE(Lines(window.Memo), QStringList{u"LDAP search ..."_s});
        for (QWidget* control : {static_cast<QWidget*>(window.EServeur), static_cast<QWidget*>(window.CBCN),
                                 static_cast<QWidget*>(window.BtnRechercher), static_cast<QWidget*>(window.btnRenommer),
                                 static_cast<QWidget*>(window.BtnApercu), static_cast<QWidget*>(window.BtnAnnuler)}) {
            if (control->isEnabled())
                enabledDuringSearch << control->objectName();
        }
        QVERIFY(window.Memo->isReadOnly());
        // The log is read-only to the user here, but append still adds a record a rename could act
        // on.
        window.Memo->append(u"Mr;John;Doe;jdoe;CN=jdoe,OU=Staff,DC=corp,DC=example,DC=com"_s);
        window.btnRenommer->click();
        // Calling the slot directly checks that the guard is in the command itself, not only in
        // the disabled button.
        window.btnRenommerClick();
        QTest::keyClick(window.windowHandle(), Qt::Key_R, Qt::AltModifier);
    });
    window.BtnRechercher->click();
    QCOMPARE(enabledDuringSearch, QStringList{});
    QVERIFY(world.objects.moves.empty());
    QCOMPARE(world.ldap.searches.size(), size_t(1));
    QCOMPARE(Lines(window.Memo), QStringList{kRecord});
    // Once the search ends, the controls and the log's editing come back.
    QVERIFY(window.btnRenommer->isEnabled() && !window.Memo->isReadOnly());
}

void TestMainWindow::doubleClickRunsTwice()
{
    FakeWorld world;
    TFichePrincipale window;
    QVERIFY(ShowActive(window));
    // mapTo gives the button's centre in window coordinates, because the events go to the window
    // handle.
    const QPoint centre = window.BtnRechercher->mapTo(&window, window.BtnRechercher->rect().center());
    // mouseDClick produces two clicks on the button, and each runs a search; none is dropped as a
    // repeat.
    QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, centre);
    QCOMPARE(world.ldap.searches.size(), size_t(2));
}

void TestMainWindow::errorBox_data()
{
    QTest::addColumn<bool>("rename");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("linesLeft");
    // A search failing in the read leaves the two progress lines written before it.
    const QStringList searchLines{u"LDAP search ..."_s, u"Reading attributes ..."_s};
    QTest::newRow("search, letter at the end") << false << u"Out of memory"_s << u"Out of memory."_s << searchLines;
    QTest::newRow("search, full stop at the end") << false << u"Out of memory."_s << u"Out of memory."_s
                                                  << searchLines;
    QTest::newRow("search, exclamation mark") << false << u"Disk full!"_s << u"Disk full!"_s << searchLines;
    // The failure escapes the read of the object's identity, before its rename is
    // attempted: no [MOVING] line.
    QTest::newRow("rename") << true << u"Access violation"_s << u"Access violation."_s
                            << QStringList{kRecord, QString(112, u'#')};
}

void TestMainWindow::errorBox()
{
    QFETCH(bool, rename);
    QFETCH(QString, message);
    QFETCH(QString, text);
    QFETCH(QStringList, linesLeft);
    FakeWorld world;
    TFichePrincipale window;
    QVERIFY(ShowActive(window));
    // The throwing access is installed only after the rename row's search, so that search reads
    // attributes from the ordinary fake. The inner ScopedPlatform then replaces it until the test
    // returns.
    ThrowingObjectAccess throwing;
    throwing.message = message.toStdString();
    if (rename) {
        window.BtnRechercher->click();
        window.CBCN->setEditText(u"%USER_LAST_NAME%"_s);
    }
    platform::ScopedPlatform<platform::ObjectAccess> throwingScope(throwing);

    bool shown = false;
    OnNextMessageBox([&](QMessageBox* box) {
        shown = true;
        // Checked both through the helper on the test binary's file name and, on the next line, as
        // the literal name.
        QCOMPARE(box->windowTitle(), ApplicationTitle(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
        QCOMPARE(box->windowTitle(), u"tst_mainwindow"_s);
        QCOMPARE(box->text(), text);
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
    });
    (rename ? window.btnRenommer : window.BtnRechercher)->click();

    QVERIFY(shown);
    // The window stays open after the box is closed.
    QVERIFY(window.isVisible());
    QCOMPARE(Lines(window.Memo), linesLeft);
    // A search keeps its bar where the failure found it; a pass gives it back empty.
    QCOMPARE(window.ProgressBar->position(), rename ? 0 : 1);
}

void TestMainWindow::renameKeepsAJournal()
{
    FakeWorld world;
    const QTemporaryDir state;
    // Journals go under the temporary directory. The optional lets reset end the scoped home
    // before the files are read, while the directory itself lives until the test returns.
    std::optional<ScopedJournalHome> home(std::in_place, state.path());
    // Read while the home is in place, so it names a folder inside the temporary directory.
    const QDir journals(DefaultJournalDirectory());
    TFichePrincipale window;
    // The window is not shown: button clicks run the commands on the hidden window.
    window.BtnRechercher->click();
    window.CBCN->setEditText(u"%USER_LAST_NAME%"_s);
    window.btnRenommer->click();
    home.reset();

    const QStringList files = journals.entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    QFile journal(journals.filePath(files.first()));
    QVERIFY(journal.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(journal.readAll());
    QVERIFY(text.contains(u"\n# formula: %USER_LAST_NAME%\n"_s));
    // The log's lines, and before the [MOVING] line its object's identity.
    QStringList kept = text.split(u'\n');
    // removeIf returns how many lines it removed, and exactly one identity line is expected.
    QCOMPARE(kept.removeIf([](const QString& line) { return line.startsWith(u"# objectGUID "_s); }), 1);
    // The window's summary line closes the log and names the journal; the journal does
    // not hold it.
    const QStringList log = Lines(window.Memo);
    QCOMPARE(log.last(), u"// Pass done: 1 renamed, 0 unchanged, 0 failed, 0 not attempted. Journal: "_s
                             + QDir::toNativeSeparators(journals.filePath(files.first())));
    // With the record, separator, move, result and summary, mid(1, size - 2) keeps the middle
    // three. The journal, once its identity line is gone, must end with those lines and a newline.
    QVERIFY(kept.join(u'\n').endsWith(log.mid(1, log.size() - 2).join(u'\n') + u'\n'));
    QCOMPARE(world.objects.moves.size(), size_t(1));
}

void TestMainWindow::unwritableJournalShowsTheErrorBox()
{
    FakeWorld world;
    // /dev/null is a device file, so no directory can be made under it and the journal cannot be
    // written.
    std::optional<ScopedJournalHome> home(std::in_place, u"/dev/null/state"_s);
    TFichePrincipale window;
    QVERIFY(ShowActive(window));
    window.BtnRechercher->click();
    window.CBCN->setEditText(u"%USER_LAST_NAME%"_s);
    QString shownText;
    OnNextMessageBox([&](QMessageBox* box) { shownText = box->text(); });
    window.btnRenommer->click();
    home.reset();

    // The box's text names the journal home in native separators.
    QVERIFY2(shownText.contains(QDir::toNativeSeparators(u"/dev/null/state"_s)), qPrintable(shownText));
    QVERIFY(world.objects.moves.empty());
    // No object is moved when the journal cannot be written, and the log stops at the separator
    // with no summary line.
    QCOMPARE(Lines(window.Memo), (QStringList{kRecord, QString(112, u'#')}));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
