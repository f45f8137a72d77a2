#include "commands/SearchCommand.h"

#include "commands/ProgressSteps.h"
#include "commands/SearchFailure.h"
#include "directory/ObjectAccess.h"
#include "directory/SearchSession.h"
#include "text/RecordLine.h"

#include <QCoreApplication>

#include <array>
#include <optional>

namespace lumeran {

namespace {

// The attributes of a record line in the order they are read: the ID first, the title last.
const QStringList kRecordAttributes{QStringLiteral("sAMAccountName"), QStringLiteral("sn"),
                                    QStringLiteral("givenName"), QStringLiteral("title")};

// The object's record line; nothing when a read left its values unknown (the server
// was lost or refused the user), whose status is then kept in failure. An absent or
// hidden value is an empty field.
std::optional<QString> UserRecordLineOf(const QString& server, const QString& dn, SearchFailure& failure)
{
    std::array<QString, 4> values;
    for (size_t i = 0; i < values.size(); ++i) {
        const HRESULT status = ReadObjectAttribute(server, dn, kRecordAttributes[qsizetype(i)], values[i]);
        if (ValuesAreUnknown(status)) {
            ++failure.unreadObjects;
            failure.readStatus = status;
            return std::nullopt;
        }
    }
    return BuildUserRecordLine(values[3], values[2], values[1], values[0], dn);
}

} // namespace

QString RunSearchCommand(const std::function<SearchInputs()>& readInputs, LogLines& log, ProgressIndicator& progress,
                         MessagePump& pump)
{
    log.clear();
    const SearchInputs inputs = readInputs();
    ResetProgress(progress);
    log.append(QCoreApplication::translate("SearchCommand", "LDAP search ..."));
    pump.pump();

    const quint16 port = quint16(inputs.port);
    QStringList dns;
    SearchOutcome outcome;
    SearchFailure failure{inputs.server, port};
    ExpectAttributeReads(kRecordAttributes);
    failure.status = LDAPSearchDNs(inputs.server, port, inputs.base, inputs.scope, inputs.filter, dns, &outcome);
    failure.searchCode = outcome.searchCode;
    failure.extendedError = outcome.extendedError;
    failure.tried = outcome.tried;
    failure.objects = int(dns.size());
    log.append(QCoreApplication::translate("SearchCommand", "Reading attributes ..."));
    pump.pump();

    QStringList lines;
    if (!dns.isEmpty()) {
        progress.setMaximum(int(dns.size()));
        progress.repaintNow();
        for (const QString& dn : dns) {
            AdvanceProgress(progress);
            pump.pump();
            if (std::optional<QString> line = UserRecordLineOf(inputs.server, dn, failure))
                lines << *line;
        }
        ResetProgress(progress);
    }

    // Whatever failed is told after the lines it left, so a short or empty result
    // never looks like everything the directory holds.
    const QString failureLine = SearchFailureLine(failure);
    log.clear();
    if (lines.isEmpty()) {
        log.append(QCoreApplication::translate("SearchCommand", "No items found !"));
    } else {
        progress.setMaximum(int(lines.size()));
        progress.repaintNow();
        for (const QString& line : lines) {
            AdvanceProgress(progress);
            pump.pump();
            log.append(line);
        }
        ResetProgress(progress);
    }
    if (!failureLine.isEmpty())
        log.append(failureLine);
    return failureLine;
}

} // namespace lumeran
