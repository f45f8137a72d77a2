// The status messages in the interface language: one table of codes, each with its
// English and its French text, read the way the commands read them (GetSystemMessage
// through the Linux message table), and the failure line that wraps one.
#include "commands/InterfaceLanguage.h"
#include "commands/ResultLines.h"
#include "directory/ObjectAccess.h"

#include <QTest>

#include <optional>

using namespace lumeran;
using namespace Qt::StringLiterals;

// GetSystemMessage answers in French only while an InterfaceLanguage built under a French locale
// exists. Once that object is destroyed, the English text returns, as the last compare in
// messages() checks.
class TestStatusMessages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void messages_data();
    void messages();
    void frenchFailureLine();

private:
    // The interface language as the programs choose it, from the locale variables.
    static std::optional<InterfaceLanguage> Language(const char* locale)
    {
        // LC_ALL is set before the InterfaceLanguage is built, which is where the locale is read.
        // qputenv is never undone, so each call overrides the one before.
        qputenv("LC_ALL", locale);
        std::optional<InterfaceLanguage> language;
        // The object is built in place in the optional. The caller's scope then decides how long
        // the language stays in force.
        language.emplace();
        return language;
    }
};

void TestStatusMessages::messages_data()
{
    // The codes are unsigned 32-bit, so values such as 0x80070005u fit without changing sign.
    QTest::addColumn<quint32>("code");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("french");
    // 0x80070005 carries the Windows error 5 in its low 16 bits. The next row checks that the
    // plain code 5 finds the same text.
    QTest::newRow("access denied, as an HRESULT") << 0x80070005u
        << u"Access denied: your account lacks the right to do this."_s
        << u"Accès refusé : votre compte n'a pas le droit de faire cela."_s;
    QTest::newRow("access denied, as a Windows error") << 5u
        << u"Access denied: your account lacks the right to do this."_s
        << u"Accès refusé : votre compte n'a pas le droit de faire cela."_s;
    QTest::newRow("name taken") << 0x80071392u << u"An object with this name already exists in the container."_s
                                << u"Un objet de ce nom existe déjà dans le conteneur."_s;
    QTest::newRow("no such object") << 0x80072030u << u"The object does not exist on the server."_s
                                    << u"L'objet n'existe pas sur le serveur."_s;
    QTest::newRow("server not reachable") << 0x8007203Au << u"The directory server is not reachable."_s
                                          << u"Le serveur d'annuaire est injoignable."_s;
    // The texts for a timeout and for a lost connection warn that the change may have been made
    // anyway, so the user does not take the failure to mean nothing changed.
    QTest::newRow("no answer in time") << 0x800705B4u
        << u"The server did not answer in the time allowed; it may have made the change all the same."_s
        << u"Le serveur n'a pas répondu dans le délai imparti ; il a pu faire la modification malgré tout."_s;
    QTest::newRow("connection lost") << 0x800704D4u
        << u"The connection to the server was lost before it answered; it may have made the change all the same."_s
        << u"La connexion au serveur a été perdue avant sa réponse ; il a pu faire la modification malgré tout."_s;
    // 1236 is 0x4D4, the low 16 bits of 0x800704D4 in the row above, so both forms must give the
    // same text.
    QTest::newRow("connection lost, as a Windows error") << 1236u
        << u"The connection to the server was lost before it answered; it may have made the change all the same."_s
        << u"La connexion au serveur a été perdue avant sa réponse ; il a pu faire la modification malgré tout."_s;
    QTest::newRow("local error") << 8251u
        << u"A local error occurred in the directory client (is there a Kerberos ticket?)."_s
        << u"Une erreur locale s'est produite dans le client de l'annuaire (y a-t-il un ticket Kerberos ?)."_s;
    // A code from the object layer's own range, not a wrapped Windows error, also has a text in
    // both languages.
    QTest::newRow("object-layer code") << 0x80005000u << u"The directory path is not valid."_s
                                       << u"Le chemin d'annuaire n'est pas valide."_s;
    QTest::newRow("Kerberos ticket expired") << 0x80090317u << u"Your Kerberos ticket has expired."_s
                                             << u"Votre ticket Kerberos a expiré."_s;
    // A code with no entry gives empty text in both languages, not a placeholder or the number.
    QTest::newRow("no text in either language") << 0x80070001u << QString() << QString();
}

void TestStatusMessages::messages()
{
    QFETCH(quint32, code);
    QFETCH(QString, english);
    QFETCH(QString, french);
    {
        const auto language = Language("en_US.UTF-8");
        // Checking isFrench first shows the locale took effect, so a wrong text means a wrong
        // table entry rather than the wrong language.
        QVERIFY(!language->isFrench());
        QCOMPARE(GetSystemMessage(code), english);
    }
    {
        // The English object's scope has ended before this one starts, so only one
        // InterfaceLanguage exists at a time.
        const auto language = Language("fr_FR.UTF-8");
        QVERIFY(language->isFrench());
        QCOMPARE(GetSystemMessage(code), french);
    }
    // The language goes with the catalogue.
    QCOMPARE(GetSystemMessage(code), english);
}

// A French failure line reads as one language; the code stays as it is.
void TestStatusMessages::frenchFailureLine()
{
    // A Canadian French locale gives the French line too, just as fr_FR does in messages().
    const auto language = Language("fr_CA.UTF-8");
    // The label is padded to nine characters ("[ERROR]" plus two spaces), then come the quoted DN,
    // " / ", the message and the code in hex. The French line keeps "Code" and the hex code.
    QCOMPARE(ErrorLine(u"CN=Doe,DC=x"_s, HRESULT(0x80070005u)),
             u"[ERROR]  \"CN=Doe,DC=x\" / Accès refusé : votre compte n'a pas le droit de faire cela. (Code : 0x80070005)"_s);
}

// QTEST_GUILESS_MAIN gives a QCoreApplication, which is enough because no widget is built.
QTEST_GUILESS_MAIN(TestStatusMessages)
#include "tst_statusmessages.moc"
