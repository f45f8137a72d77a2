// What made a search end short of what the directory holds (no session, a refused
// bind, a failed search, objects whose values could not be read), told in one log
// line of the interface language, so that it never passes for an empty result.
#pragma once

#include "directory/platform/ObjectLayer.h"

#include <QString>

namespace lumeran {

struct SearchFailure {
    QString server;
    int port = 0;
    QString tried{};            // each server as a URI with the port it used; empty when unknown
    int status = 0;             // LDAPOpen's: 0 bound, 1 no session, else an LDAP code
    quint32 searchCode = 0;     // the search's own LDAP code
    quint32 extendedError = 0;  // the client's reason for a failed bind or search
    int objects = 0;            // DNs found
    int unreadObjects = 0;      // objects whose values could not be read: left out
    platform::HRESULT readStatus = 0; // the last read failure among them

    // Whether anything failed at all.
    bool failed() const { return status != 0 || searchCode != 0 || unreadObjects > 0; }
};

// One line, without ";" (the rename pass skips it): the server and the port used, the
// LDAP code and its message, how many objects were left out and why, and for a Kerberos
// reason or a refused certificate the way out. Empty when nothing failed.
QString SearchFailureLine(const SearchFailure& failure);

} // namespace lumeran
