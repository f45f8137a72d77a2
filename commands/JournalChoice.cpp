/*
 * Decides whether a parsed text can be undone, and finds the newest pass in a journal directory
 * that no undo there has read. LastPassToUndo parses only the first lines of each .journal file
 * through HeaderOf. It splits undo journals, which name the journal they read, from pass journals.
 * It then walks the passes newest first. Paths are compared in canonical form so one file named
 * two ways still matches.
 */
#include "commands/JournalChoice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace lumeran {

namespace {

// A journal's header is a few lines: reading them spares reading every pass's whole file.
constexpr int kHeaderLines = 16;

ParsedJournal HeaderOf(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty ParsedJournal.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray head;
    for (int i = 0; i < kHeaderLines && !file.atEnd(); ++i)
        head += file.readLine();
    return ParseJournal(QString::fromUtf8(head));
}

QString Canonical(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so the absolute path is used for
    // such a file.
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

} // namespace

QString WhyNotUndone(const ParsedJournal& journal)
{
    // The checks run in this order, so a titled text without a server is called damaged, not
    // foreign.
    if (journal.titled && !journal.server)
        return QCoreApplication::translate("lumeran-cli", "%1: the journal's header is damaged (it names no server): "
                                                          "nothing undone");
    if (!journal.titled && journal.identityLines > 0)
        return QCoreApplication::translate("lumeran-cli", "%1: the journal's header is missing: nothing undone");
    if (!journal.titled && !journal.separator)
        return QCoreApplication::translate("lumeran-cli", "%1 is neither a rename journal nor the log of a rename "
                                                          "pass: nothing undone");
    return {};
}

std::optional<QString> LastPassToUndo(const QString& directory)
{
    const QFileInfoList files
        = QDir(directory).entryInfoList({QStringLiteral("*.journal")}, QDir::Files, QDir::Name | QDir::Reversed);
    QSet<QString> undone;
    QList<QString> passes; // newest first
    for (const QFileInfo& file : files) {
        const ParsedJournal header = HeaderOf(file.absoluteFilePath());
        if (!header.titled)
            continue;
        if (!header.undoOf.isEmpty())
            undone.insert(Canonical(header.undoOf));
        else
            passes << file.absoluteFilePath();
    }
    for (const QString& pass : passes) {
        if (!undone.contains(Canonical(pass)))
            return pass;
    }
    return std::nullopt;
}

} // namespace lumeran
