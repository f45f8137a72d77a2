#include "commands/RenameCommand.h"

#include "commands/ProgressSteps.h"
#include "directory/ObjectAccess.h"
#include "text/DistinguishedName.h"
#include "text/Fields.h"
#include "text/RecordLine.h"

namespace lumeran {

void RunRenameCommand(const QString& server, const std::function<QString()>& readFormula, LogLines& log,
                      ProgressIndicator& progress, const RenameOptions& options)
{
    const int n = log.count();
    if (n <= 0)
        return;
    progress.setMaximum(n);
    ResetProgress(progress);
    log.append(QString(112, u'#'));

    for (int i = 0; i < n; ++i) {
        AdvanceProgress(progress);
        const QString line = log.line(i);
        if (CountRecordFields(line) < 2)
            continue;
        const QString oldDn = GetRecordField(line, FieldDN);
        if (!oldDn.startsWith(QStringLiteral("CN="), Qt::CaseSensitive))
            continue;
        const QString parent = GetParentDN(oldDn, 1);
        const QString newName = ExpandCNFormula(readFormula(), line);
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
        if (options.dryRun)
            continue;

        const HRESULT status = RenameDirectoryObject(server, oldDn, newRelativeName);
        if (status == 0) {
            log.append(QStringLiteral("[OK]     \"%1\"").arg(newDn));
        } else {
            log.append(QStringLiteral("[ERROR]  \"%1\" / %2 (Code : 0x%3)")
                           .arg(newDn, GetSystemMessage(quint32(status)),
                                QString::number(quint32(status), 16).toUpper().rightJustified(8, u'0')));
        }
    }
    ResetProgress(progress);
}

} // namespace lumeran
