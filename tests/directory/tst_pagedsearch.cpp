// The paged search over a library that hands entries on as they arrive: a page whose
// result never comes (the connection lost part way through it) is no part of the
// result, neither its DNs nor the values kept for the reads, and what earlier pages
// gave stays.
#include "directory/platform/ldap/AskedAttributes.h"
#include "directory/platform/ldap/LdapWire.h"
#include "directory/platform/ldap/PagedLdapClient.h"
#include "directory/platform/ldap/SearchStore.h"
#include "directory/platform/ldap/UnreachableServers.h"

#include <QTest>

#include <memory>

using namespace lumeran::platform;
using namespace lumeran::platform::ldapcommon;

namespace {

struct Page {
    QByteArrayList dns;
    bool answered = true;
};

class OneValueEntry final : public WireEntry {
public:
    explicit OneValueEntry(const QByteArray& value)
        : value_(value)
    {
    }
    void forEachAttribute(
        const std::function<void(const QByteArray& name, const QList<QByteArrayView>& values)>& visit) const override
    {
        visit(QByteArrayLiteral("sn"), {QByteArrayView(value_)});
    }

private:
    QByteArray value_;
};

// Each search request visits the entries of the next page, each with an "sn" of its
// DN, then answers it, or ends as a lost connection does.
class ScriptedWire final : public LdapWire {
public:
    explicit ScriptedWire(QList<Page> pages)
        : pages_(std::move(pages))
    {
    }

    WireSession* openProtected(const QByteArray&, const BindProtection&) override
    {
        return reinterpret_cast<WireSession*>(&session_);
    }
    void close(WireSession*) override {}
    QByteArray uriOf(WireSession*) override { return QByteArrayLiteral("ldap://dc:389"); }
    quint32 setProtocolVersion(WireSession*, const void*) override { return kLdapSuccess; }
    quint32 bindAsCurrentUser(WireSession*) override { return kLdapSuccess; }
    quint32 search(WireSession*, const WireSearch&, QByteArray& cookie, const EntryVisitor& visit,
                   bool& answered) override
    {
        const Page& page = pages_.at(next_++);
        for (const QByteArray& dn : page.dns)
            visit(dn, OneValueEntry(dn + "-sn"));
        answered = page.answered;
        cookie = page.answered && next_ < pages_.size() ? QByteArrayLiteral("next") : QByteArray();
        return page.answered ? kLdapSuccess : kLdapServerDown;
    }
    quint32 sendSearch(WireSession*, const WireSearch&, int&) override { return kLdapParamError; }
    quint32 searchResult(WireSession*, int, const EntryVisitor&, bool& answered) override
    {
        answered = false;
        return kLdapParamError;
    }
    quint32 rename(WireSession*, const QByteArray&, const QByteArray&, const QByteArray*) override
    {
        return kLdapParamError;
    }
    quint32 extendedError(WireSession*) override { return 0; }
    HRESULT bindFailureReason(quint32) override { return 0; }
    QString currentIdentity() override { return QStringLiteral("admin@CORP"); }

private:
    QList<Page> pages_;
    qsizetype next_ = 0;
    int session_ = 0;
};

} // namespace

class TestPagedSearch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lostPageIsNoPartOfTheResult_data();
    void lostPageIsNoPartOfTheResult();
};

void TestPagedSearch::lostPageIsNoPartOfTheResult_data()
{
    QTest::addColumn<QList<Page>>("pages");
    QTest::addColumn<quint32>("code");
    QTest::addColumn<QByteArrayList>("dns"); // listed, and held for the reads
    QTest::addColumn<QByteArrayList>("notHeld");
    QTest::newRow("every page answered") << QList<Page>{{{"CN=a", "CN=b"}}, {{"CN=c"}}} << kLdapSuccess
                                         << QByteArrayList{"CN=a", "CN=b", "CN=c"} << QByteArrayList{};
    QTest::newRow("first page lost") << QList<Page>{{{"CN=a", "CN=b"}, false}} << kLdapServerDown
                                     << QByteArrayList{} << QByteArrayList{"CN=a", "CN=b"};
    QTest::newRow("second page lost") << QList<Page>{{{"CN=a", "CN=b"}}, {{"CN=c", "CN=d"}, false}}
                                      << kLdapServerDown << QByteArrayList{"CN=a", "CN=b"}
                                      << QByteArrayList{"CN=c", "CN=d"};
    // The lost page also held an entry of the first: that one stays.
    QTest::newRow("lost page repeats an earlier entry")
        << QList<Page>{{{"CN=a", "CN=b"}}, {{"CN=a", "CN=c"}, false}} << kLdapServerDown
        << QByteArrayList{"CN=a", "CN=b"} << QByteArrayList{"CN=c"};
}

void TestPagedSearch::lostPageIsNoPartOfTheResult()
{
    QFETCH(QList<Page>, pages);
    QFETCH(quint32, code);
    QFETCH(QByteArrayList, dns);
    QFETCH(QByteArrayList, notHeld);
    ScriptedWire wire(pages);
    AskedAttributes asked;
    asked.add(QStringLiteral("sn"));
    SearchStore store;
    UnreachableServers unreachable;
    PagedLdapClient client(wire, asked, store, unreachable);

    LdapSession* session = client.init(u"dc", 389);
    QVERIFY(session);
    LdapResult* raw = nullptr;
    QCOMPARE(client.searchSync(session, u"OU=x", 2, u"(objectClass=user)", nullptr, 0, &raw), code);
    QByteArrayList listed;
    for (LdapEntry* entry = raw ? client.firstEntry(session, raw) : nullptr; entry;
         entry = client.nextEntry(session, entry)) {
        char16_t* dn = client.getDn(session, entry);
        listed << QString::fromUtf16(dn).toUtf8();
        client.memFree(dn);
    }
    if (raw)
        client.msgFree(raw);
    client.unbind(session);
    QCOMPARE(listed, dns);

    const QByteArray uri = wire.uriOf(nullptr);
    const QString identity = wire.currentIdentity();
    QCOMPARE(store.entryCount(), dns.size());
    for (const QByteArray& dn : dns) {
        QVariant value;
        QVERIFY2(store.take(uri, identity, dn, QStringLiteral("sn"), value), dn.constData());
        QCOMPARE(value.toString(), QString::fromUtf8(dn + "-sn"));
    }
    for (const QByteArray& dn : notHeld)
        QVERIFY2(!store.holds(uri, identity, dn), dn.constData());
}

QTEST_GUILESS_MAIN(TestPagedSearch)
#include "tst_pagedsearch.moc"
