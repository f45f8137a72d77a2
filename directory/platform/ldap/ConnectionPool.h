// One bound connection per server and identity (URI, the user's identity), the way a
// native object layer keeps its connection while objects on that server are in use.
// Callers still open and release per call; only the connection underneath stays. Owned
// by the platform (LdapPlatform.h): the connections are unbound when it is
// dropped at exit, or one by one when their server drops them. Used from the one
// user-interface thread.
#pragma once

#include "directory/platform/ldap/LdapWire.h"
#include "directory/platform/ldap/UnreachableServers.h"

#include <functional>
#include <map>
#include <utility>

namespace lumeran::platform::ldapcommon {

class ConnectionPool {
public:
    ConnectionPool(LdapWire& wire, UnreachableServers& unreachable);

    enum class Retry { WhenDropped, Never };

    // Runs the operation on a bound connection for the URI and returns its code; a
    // failed connect or bind gives that step's code. A kept connection that
    // the server has dropped is replaced; a read is then run again on the new one. A
    // change is not: it may have been made before the connection broke, and sending
    // it twice would report a success as a failure.
    // A server that did not answer in time (every call is bounded, see
    // LdapWire::open) or could not be reached gives kLdapServerDown, its connection
    // is dropped, and the calls for it that follow within a short window give the same
    // at once. Only a change that was sent and not answered gives kLdapTimeout: the
    // server may have made it. Without the user's credentials (no Kerberos ticket, an
    // expired one) no connection is opened: kLdapLocalError, whose reason the wire's
    // bindFailureReason gives; nor is the server then counted as not answering.
    quint32 run(const QByteArray& uri, const std::function<quint32(WireSession*)>& operation,
                Retry retry = Retry::WhenDropped);

    LdapWire& wire() { return wire_; }

    // kSecEUntrustedRoot while the last connect to the URI (as the current identity) met
    // a server certificate the system does not trust; 0 otherwise.
    HRESULT refusal(const QByteArray& uri) const;

    // Names the connection kept for the URI and the current identity, 0 when there is
    // none; a new connection gets a new number. Requests left in flight on a connection
    // that is no longer kept will never be answered.
    quint64 keptConnection(const QByteArray& uri) const;

private:
    LdapWire& wire_;
    UnreachableServers& unreachable_;
    std::map<std::pair<QByteArray, QString>, WireSessionHandle> connections_;
    std::map<std::pair<QByteArray, QString>, quint64> numbers_; // of the connections kept
    std::map<std::pair<QByteArray, QString>, HRESULT> refusals_; // until a connect succeeds
    quint64 lastNumber_ = 0;
};

} // namespace lumeran::platform::ldapcommon
