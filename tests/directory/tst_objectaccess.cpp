// Object access against a recording fake of the object layer and the message table:
// the paths that are bound, the HRESULTs handed on, the text conversion.
#include "directory/ObjectAccess.h"
#include "tests/support/FakePlatform.h"

#include <QTest>

using namespace lumeran;
using namespace lumeran::testing;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(platform::HRESULT)

class TestObjectAccess : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void renameBindsTheParentContainer_data();
    void renameBindsTheParentContainer();
    void renameHandsOnTheFailingStep();
    void readGivesTextOrEmpty();
    void variantToText_data();
    void variantToText();
    void variantsWithoutText_data();
    void variantsWithoutText();
    void systemMessage_data();
    void systemMessage();
};

void TestObjectAccess::renameBindsTheParentContainer_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("dn");
    QTest::addColumn<QString>("objectPath");
    QTest::addColumn<QString>("containerPath");
    QTest::newRow("escaped comma in the name")
        << u"srv1"_s << u"CN=Doe\\, John,OU=Staff,DC=example,DC=com"_s
        << u"LDAP://srv1/CN=Doe\\, John,OU=Staff,DC=example,DC=com"_s << u"LDAP://srv1/OU=Staff,DC=example,DC=com"_s;
    QTest::newRow("escaped comma in the container")
        << u"srv1"_s << u"CN=jdoe,OU=Sales\\, West,DC=example,DC=com"_s
        << u"LDAP://srv1/CN=jdoe,OU=Sales\\, West,DC=example,DC=com"_s
        << u"LDAP://srv1/OU=Sales\\, West,DC=example,DC=com"_s;
    QTest::newRow("no parent") << u"srv1"_s << u"CN=solo"_s << u"LDAP://srv1/CN=solo"_s << u"LDAP://srv1/"_s;
    QTest::newRow("empty server") << QString() << u"CN=a,DC=b"_s << u"LDAP:///CN=a,DC=b"_s << u"LDAP:///DC=b"_s;
    QTest::newRow("server with port") << u"dc:3268"_s << u"CN=a,DC=b"_s << u"LDAP://dc:3268/CN=a,DC=b"_s
                                      << u"LDAP://dc:3268/DC=b"_s;
}

void TestObjectAccess::renameBindsTheParentContainer()
{
    QFETCH(QString, server);
    QFETCH(QString, dn);
    QFETCH(QString, objectPath);
    QFETCH(QString, containerPath);
    FakeObjectAccess objects;
    platform::ScopedPlatform<platform::ObjectAccess> installed(objects);
    QCOMPARE(AdsPath(server, dn), objectPath);
    QCOMPARE(RenameDirectoryObject(server, dn, u"CN=New"_s), 0);
    QCOMPARE(objects.binds.size(), size_t(1));
    QCOMPARE(objects.binds.front().path, containerPath);
    QVERIFY(objects.binds.front().iid == platform::ObjectInterface::IADsContainer);
    QCOMPARE(objects.moves.size(), size_t(1));
    QCOMPARE(objects.moves.front().sourcePath, objectPath);
    QCOMPARE(objects.moves.front().newName, u"CN=New"_s);
    QCOMPARE(objects.released, 2); // the container and the moved object
}

void TestObjectAccess::renameHandsOnTheFailingStep()
{
    FakeObjectAccess objects;
    platform::ScopedPlatform<platform::ObjectAccess> installed(objects);
    objects.bindFailures.insert(u"LDAP://s/OU=Gone,DC=x"_s, platform::HRESULT(0x80072030u));
    QCOMPARE(RenameDirectoryObject(u"s"_s, u"CN=a,OU=Gone,DC=x"_s, u"CN=b"_s), platform::HRESULT(0x80072030u));
    QVERIFY(objects.moves.empty());

    objects.bindFailures.insert(u"LDAP://s/OU=Odd,DC=x"_s, 1); // a positive bind result is a failure too
    QCOMPARE(RenameDirectoryObject(u"s"_s, u"CN=a,OU=Odd,DC=x"_s, u"CN=b"_s), 1);

    objects.moveHereResult = platform::HRESULT(0x80070005u);
    QCOMPARE(RenameDirectoryObject(u"s"_s, u"CN=a,OU=Staff,DC=x"_s, u"CN=b"_s), platform::HRESULT(0x80070005u));
    QCOMPARE(objects.released, 1);

    objects.moveHereResult = 1; // a positive success of the move is not passed on
    QCOMPARE(RenameDirectoryObject(u"s"_s, u"CN=a,OU=Staff,DC=x"_s, u"CN=b"_s), 0);
}

void TestObjectAccess::readGivesTextOrEmpty()
{
    FakeObjectAccess objects;
    platform::ScopedPlatform<platform::ObjectAccess> installed(objects);
    objects.objects[u"CN=a,DC=x"_s] = {{u"title"_s, u"R&D; Lab, West"_s}, {u"uSNChanged"_s, qint64(-42)}};
    QCOMPARE(ReadObjectAttribute(u"s"_s, u"CN=a,DC=x"_s, u"title"_s), u"R&D; Lab, West"_s);
    QCOMPARE(ReadObjectAttribute(u"s"_s, u"CN=a,DC=x"_s, u"uSNChanged"_s), u"-42"_s);
    QCOMPARE(ReadObjectAttribute(u"s"_s, u"CN=a,DC=x"_s, u"sn"_s), QString()); // absent
    QCOMPARE(ReadObjectAttribute(u"s"_s, u"CN=gone,DC=x"_s, u"title"_s), QString()); // cannot bind
    QCOMPARE(objects.binds.back().path, u"LDAP://s/CN=gone,DC=x"_s);
    QVERIFY(objects.binds.back().iid == platform::ObjectInterface::IADs);
    QCOMPARE(objects.released, 3);
}

void TestObjectAccess::variantToText_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QVariant() << QString();
    QTest::newRow("text with NUL kept whole") << QVariant(u"a\0b"_s) << u"a\0b"_s;
    QTest::newRow("int") << QVariant(int(-7)) << u"-7"_s;
    QTest::newRow("unsigned 64") << QVariant(quint64(18446744073709551615ull)) << u"18446744073709551615"_s;
    QTest::newRow("bool") << QVariant(true) << u"True"_s;
}

void TestObjectAccess::variantToText()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QCOMPARE(VariantToText(value), text);
}

void TestObjectAccess::variantsWithoutText_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::newRow("several values") << QVariant(QVariantList{u"a"_s, u"b"_s});
    QTest::newRow("null") << QVariant::fromValue(nullptr);
    QTest::newRow("bytes") << QVariant(QByteArray("\x01\xff", 2));
}

void TestObjectAccess::variantsWithoutText()
{
    QFETCH(QVariant, value);
    QVERIFY_THROWS_EXCEPTION(VariantConversionError, VariantToText(value));

    FakeObjectAccess objects;
    platform::ScopedPlatform<platform::ObjectAccess> installed(objects);
    objects.objects[u"CN=a"_s] = {{u"member"_s, value}};
    QVERIFY_THROWS_EXCEPTION(VariantConversionError, ReadObjectAttribute(u"s"_s, u"CN=a"_s, u"member"_s));
    QCOMPARE(objects.released, 1); // released although the conversion failed
}

void TestObjectAccess::systemMessage_data()
{
    QTest::addColumn<QString>("systemText");
    QTest::addColumn<QString>("message");
    QTest::newRow("CR LF dropped") << u"Access is denied.\r\n"_s << u"Access is denied."_s;
    QTest::newRow("first line only") << u"Line one.\r\nLine two.\r\n"_s << u"Line one."_s;
    QTest::newRow("lone LF kept") << u"a\nb"_s << u"a\nb"_s;
    QTest::newRow("no text") << QString() << QString();
    QTest::newRow("longer than the buffer") << QString(300, u'x') << QString(255, u'x');
}

void TestObjectAccess::systemMessage()
{
    QFETCH(QString, systemText);
    QFETCH(QString, message);
    FakeKernel kernel;
    if (!systemText.isEmpty())
        kernel.messages.insert(0x80070005u, systemText);
    platform::ScopedPlatform<platform::KernelServices> installed(kernel);
    QCOMPARE(GetSystemMessage(0x80070005u), message);
    QCOMPARE(kernel.formatSizes, std::vector<quint32>{255});
}

QTEST_APPLESS_MAIN(TestObjectAccess)
#include "tst_objectaccess.moc"
