// The URIs of the server texts that object paths name, each worked out once: every read
// of an attribute parses its path, and the reads that follow a search name the same
// server for every object. Owned by the object layer (LdapObjects) for the process;
// past kMostTexts different texts it forgets them all and works them out again.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace lumeran::platform::ldapcommon {

class ServerUris {
public:
    // LdapUriFor(serverText, port of a path's server that names none).
    const std::optional<QByteArray>& uriFor(const QString& serverText);
    // ParseAdsPath, with the server texts' answers remembered.
    bool parseAdsPath(const QString& path, QString& server, QString& dn);

private:
    static constexpr qsizetype kMostTexts = 64;
    QHash<QString, std::optional<QByteArray>> known_;
    // The text asked for last and its answer: the reads in a row name one server.
    QString lastText_;
    std::optional<QByteArray> lastUri_;
    bool hasLast_ = false;
};

} // namespace lumeran::platform::ldapcommon
