// The servers that have just stopped answering (a time-out) or refused a connection,
// per server and identity, so that the calls that follow fail at once instead of each
// waiting the full time-out again: a pass over a dead server ends in about one
// time-out. A server is tried again once the window has passed. Owned by the
// platform (LdapPlatform.h) and dropped with it at exit.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <map>
#include <utility>

namespace lumeran::platform::ldapcommon {

class UnreachableServers {
public:
    using Key = std::pair<QByteArray, QString>; // URI, identity

    static constexpr qint64 kWindowMs = 10000;

    // True while the server failed less than the window ago.
    bool failedRecently(const Key& server);
    void noteFailure(const Key& server);

private:
    std::map<Key, QElapsedTimer> failures_;
};

// Does this code say the server did not answer or could not be reached?
bool ServerDidNotAnswer(quint32 code);

} // namespace lumeran::platform::ldapcommon
