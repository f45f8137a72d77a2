// How a session is protected and how the current user binds on it, decided once from
// its URI list for both LDAP libraries: plain LDAP is signed and sealed by the bind
// itself or not used; ldaps:// is protected by TLS, whose server certificate must pass
// the system's trust, and the bind adds no security layer of its own (a directory
// refuses one over TLS); ldapi:// is a local socket where the kernel vouches for the
// user (EXTERNAL).
#pragma once

#include <QByteArray>

#include <optional>

namespace lumeran::platform::ldapcommon {

enum class Transport { Plain, Tls, LocalSocket };

enum class BindMechanism {
    CurrentUser, // Kerberos through SASL GSSAPI, Negotiate on Windows
    External,    // the identity the local socket gives
};

struct BindProtection {
    Transport transport = Transport::Plain;
    BindMechanism mechanism = BindMechanism::CurrentUser;
    // The bind must set up signing and sealing (at least 56 bits), else the session is not used.
    bool signAndSeal = true;
    // The server's certificate is checked against the system's trust; one that fails is refused.
    bool certificateChecked = false;

    bool operator==(const BindProtection&) const = default;
};

// The protection for a URI list in ServerText's form (empty: the client's default
// server, plain LDAP). Nothing for a list that mixes transports: which one a session
// ends up on is known only once connected, and each needs its own bind.
std::optional<BindProtection> BindProtectionFor(const QByteArray& uriList);

} // namespace lumeran::platform::ldapcommon
