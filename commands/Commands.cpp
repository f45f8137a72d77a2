/*
 * Implements the search and rename commands against the log, progress and message-pump ports, so
 * the same code serves the window and the command line. The search clears the log and reads its
 * inputs once. It collects DNs with LDAPSearchDNs and replaces each DN in place with a user record
 * line built from four attribute reads. It then clears the log again and appends those lines, or
 * the not-found message. The rename walks the log's own record lines and appends a separator and
 * result lines after them, so its input and output share one log.
 */
#include "commands/Commands.h"

#include "directory/ObjectAccess.h"
#include "directory/SearchSession.h"
#include "text/DistinguishedName.h"
#include "text/Fields.h"
#include "text/RecordLine.h"

namespace lumeran {

namespace {

struct SearchMessages {
    QString searching;
    QString reading;
    QString notFound;
};

SearchMessages MessagesFor(bool isFrench)
{
    if (isFrench)
        return {QStringLiteral("Recherche LDAP ..."), QStringLiteral("Lecture des attributs ..."),
                QStringLiteral("Aucun \u00E9l\u00E9ment trouv\u00E9 !")};
    return {QStringLiteral("LDAP search ..."), QStringLiteral("Reading attributes ..."),
            QStringLiteral("No items found !")};
}

// The position rises by one and is drawn at once, so the bar moves even while the event loop is
// busy.
void Advance(ProgressIndicator& progress)
{
    progress.setPosition(progress.position() + 1);
    progress.repaintNow();
}

void ResetTo(ProgressIndicator& progress, int position)
{
    progress.setPosition(position);
    progress.repaintNow();
}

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

void RunSearchCommand(const std::function<SearchInputs()>& readInputs, bool isFrench, LogLines& log,
                      ProgressIndicator& progress, MessagePump& pump)
{
    log.clear();
    const SearchInputs inputs = readInputs();
    const SearchMessages messages = MessagesFor(isFrench);
    ResetTo(progress, 0);
    log.append(messages.searching);
    pump.pump();

    QStringList lines;
    // The scope and the filter go to the search as typed. Found DNs land in lines, which stays
    // empty when nothing matches.
    LDAPSearchDNs(inputs.server, quint16(inputs.port), inputs.base, inputs.scope, inputs.filter, lines);
    log.append(messages.reading);
    pump.pump();

    if (!lines.isEmpty()) {
        progress.setMaximum(int(lines.size()));
        progress.repaintNow();
        // Each DN is overwritten by its record line, so lines holds record lines once the loop
        // ends.
        for (QString& item : lines) {
            Advance(progress);
            pump.pump();
            item = UserRecordLineOf(inputs.server, item);
        }
        ResetTo(progress, 0);
    }

    // The second clear removes the two progress messages before the results are written.
    log.clear();
    if (lines.isEmpty()) {
        log.append(messages.notFound);
        return;
    }
    progress.setMaximum(int(lines.size()));
    progress.repaintNow();
    for (const QString& line : lines) {
        Advance(progress);
        pump.pump();
        log.append(line);
    }
    ResetTo(progress, 0);
}

void RunRenameCommand(const QString& server, const std::function<QString()>& readFormula, LogLines& log,
                      ProgressIndicator& progress, const RenameOptions& options)
{
    // The count is taken once: the separator and result lines appended below lie past n and are
    // never read as input.
    const int n = log.count();
    if (n <= 0)
        return;
    progress.setMaximum(n);
    ResetTo(progress, 0);
    // A line of 112 '#' characters parts the input lines from this pass's results.
    log.append(QString(112, u'#'));

    for (int i = 0; i < n; ++i) {
        Advance(progress);
        const QString line = log.line(i);
        // Lines with fewer than two fields are skipped without a result line.
        if (CountRecordFields(line) < 2)
            continue;
        const QString oldDn = GetRecordField(line, FieldDN);
        // The test is case-sensitive, so a DN starting with "cn=" is skipped.
        if (!oldDn.startsWith(QStringLiteral("CN="), Qt::CaseSensitive))
            continue;
        const QString parent = GetParentDN(oldDn, 1);
        const QString newName = ExpandCNFormula(readFormula(), line);
        // An empty expansion skips the object silently, with no result line.
        if (newName.isEmpty())
            continue;

        // The new name is escaped as a DN value, so a comma or another special
        // character stays inside the name instead of cutting or corrupting the DN.
        const QString newRelativeName = QStringLiteral("CN=") + EscapeDnValue(newName);
        const QString newDn = newRelativeName + u',' + parent;
        // Decided on values: servers write the same name with different escapes.
        if (EqualIgnoringAsciiCase(FirstRdnValue(oldDn), newName)) {
            log.append(QStringLiteral("[-----] ") + oldDn);
            continue;
        }
        log.append(QStringLiteral("[MOVING] \"%1\" -> \"%2\"").arg(oldDn, newDn));
        // A dry run still writes the [MOVING] line, so its output shows every rename a real pass
        // would send.
        if (options.dryRun)
            continue;

        const HRESULT status = RenameDirectoryObject(server, oldDn, newRelativeName);
        if (status == 0) {
            log.append(QStringLiteral("[OK]     \"%1\"").arg(newDn));
        } else {
            // The status is printed as eight uppercase hex digits: status 5 gives "Code :
            // 0x00000005".
            log.append(QStringLiteral("[ERROR]  \"%1\" / %2 (Code : 0x%3)")
                           .arg(newDn, GetSystemMessage(quint32(status)),
                                QString::number(quint32(status), 16).toUpper().rightJustified(8, u'0')));
        }
    }
    ResetTo(progress, 0);
}

} // namespace lumeran
