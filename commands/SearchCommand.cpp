#include "commands/SearchCommand.h"

#include "commands/ProgressSteps.h"
#include "directory/ObjectAccess.h"
#include "directory/SearchSession.h"
#include "text/RecordLine.h"

#include <QCoreApplication>

namespace lumeran {

namespace {

QString UserRecordLineOf(const QString& server, const QString& dn)
{
    // The order of the reads is fixed: the ID first, the title last.
    const QString userId = ReadObjectAttribute(server, dn, QStringLiteral("sAMAccountName"));
    const QString lastName = ReadObjectAttribute(server, dn, QStringLiteral("sn"));
    const QString firstName = ReadObjectAttribute(server, dn, QStringLiteral("givenName"));
    const QString title = ReadObjectAttribute(server, dn, QStringLiteral("title"));
    return BuildUserRecordLine(title, firstName, lastName, userId, dn);
}

} // namespace

void RunSearchCommand(const std::function<SearchInputs()>& readInputs, LogLines& log, ProgressIndicator& progress,
                      MessagePump& pump)
{
    log.clear();
    const SearchInputs inputs = readInputs();
    ResetProgress(progress);
    log.append(QCoreApplication::translate("SearchCommand", "LDAP search ..."));
    pump.pump();

    QStringList lines;
    LDAPSearchDNs(inputs.server, quint16(inputs.port), inputs.base, inputs.scope, inputs.filter, lines);
    log.append(QCoreApplication::translate("SearchCommand", "Reading attributes ..."));
    pump.pump();

    if (!lines.isEmpty()) {
        progress.setMaximum(int(lines.size()));
        progress.repaintNow();
        for (QString& item : lines) {
            AdvanceProgress(progress);
            pump.pump();
            item = UserRecordLineOf(inputs.server, item);
        }
        ResetProgress(progress);
    }

    log.clear();
    if (lines.isEmpty()) {
        log.append(QCoreApplication::translate("SearchCommand", "No items found !"));
        return;
    }
    progress.setMaximum(int(lines.size()));
    progress.repaintNow();
    for (const QString& line : lines) {
        AdvanceProgress(progress);
        pump.pump();
        log.append(line);
    }
    ResetProgress(progress);
}

} // namespace lumeran
