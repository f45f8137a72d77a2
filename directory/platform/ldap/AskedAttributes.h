// The attributes readers of directory objects ask for: a base read asks the server
// for these by name, and a search fetches them for the reads that follow it. Lives
// as long as the process; a name joins when a reader asks for it (or says that it
// will), and the oldest leaves once there are kMostNames. Owned by the platform
// (LdapPlatform.h) for the process.
#pragma once

#include <QByteArrayList>
#include <QString>
#include <QStringList>

namespace lumeran::platform::ldapcommon {

class AskedAttributes {
public:
    // For a base read: the names, or every ordinary attribute ("*") while there are
    // none. A read of a few named attributes costs the server less than one of all.
    QByteArrayList forRead() const;
    // For a search: the names, lower-case; empty while there are none.
    const QByteArrayList& forSearch() const { return names_; }

    // lowerName: the attribute name in lower case.
    void add(const QString& lowerName);

private:
    static constexpr qsizetype kMostNames = 32;
    QByteArrayList names_;
};

} // namespace lumeran::platform::ldapcommon
