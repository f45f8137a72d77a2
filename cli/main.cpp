// lumeran-cli: the search and rename commands without a window, for scripts and terminals.
#include "commands/Commands.h"
#include "commands/StartValues.h"
#include "cli/CliViews.h"
#include "directory/Environment.h"
#include "directory/SearchSession.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>

using namespace lumeran;

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

bool g_french = false;

QString Tr(const char* english, const char* french)
{
    return QString::fromUtf8(g_french ? french : english);
}

QString GeneralUsage()
{
    return Tr("usage: lumeran-cli search [options]\n"
              "       lumeran-cli rename --formula F [options] [FILE]\n"
              "\n"
              "  search  lists one record line per object found: title;first name;last name;user ID;DN\n"
              "  rename  renames the objects of the record lines read from FILE (or standard input)\n"
              "          whose CN changes under the formula, and writes one result line per object\n"
              "\n"
              "'lumeran-cli search --help' and 'lumeran-cli rename --help' tell more.\n",
              "usage : lumeran-cli search [options]\n"
              "        lumeran-cli rename --formula F [options] [FICHIER]\n"
              "\n"
              "  search  liste une ligne par objet trouv\u00e9 : titre;pr\u00e9nom;nom;identifiant;DN\n"
              "  rename  renomme les objets des lignes lues dans FICHIER (ou l'entr\u00e9e standard)\n"
              "          dont le CN change avec la formule, et \u00e9crit une ligne de r\u00e9sultat par objet\n"
              "\n"
              "'lumeran-cli search --help' et 'lumeran-cli rename --help' en disent plus.\n");
}

QString SearchUsage()
{
    return Tr("usage: lumeran-cli search [--server S] [--port N] [--base DN] [--filter F] [--scope base|one|sub]\n"
              "\n"
              "Searches the directory as the logged-on user (Kerberos) and writes one record line per\n"
              "object found, in the server's order: title;first name;last name;user ID;DN.\n"
              "  --server S   directory server (default: the logon server or the domain's controller)\n"
              "  --port N     LDAP port of the search (default 389)\n"
              "  --base DN    search base (default: OU=TovrinAdm, in the server's primary domain)\n"
              "  --filter F   LDAP filter (default: (ObjectClass=user))\n"
              "  --scope S    base, one or sub (default: sub)\n"
              "As in the window, an unreachable server, a refused bind and a failed search all end\n"
              "with \"No items found !\". Exit status: 0, 1 when an error ended the search, 2 for bad usage.\n",
              "usage : lumeran-cli search [--server S] [--port N] [--base DN] [--filter F] [--scope base|one|sub]\n"
              "\n"
              "Interroge l'annuaire sous l'identit\u00e9 de l'utilisateur connect\u00e9 (Kerberos) et \u00e9crit une\n"
              "ligne par objet trouv\u00e9, dans l'ordre du serveur : titre;pr\u00e9nom;nom;identifiant;DN.\n"
              "  --server S   serveur d'annuaire (d\u00e9faut : le serveur d'ouverture de session ou le contr\u00f4leur du domaine)\n"
              "  --port N     port LDAP de la recherche (d\u00e9faut 389)\n"
              "  --base DN    base de recherche (d\u00e9faut : OU=TovrinAdm, dans le domaine du serveur)\n"
              "  --filter F   filtre LDAP (d\u00e9faut : (ObjectClass=user))\n"
              "  --scope S    base, one ou sub (d\u00e9faut : sub)\n"
              "Comme dans la fen\u00eatre, un serveur injoignable, une connexion refus\u00e9e et une recherche en\n"
              "\u00e9chec finissent par \"Aucun \u00e9l\u00e9ment trouv\u00e9 !\". Code de sortie : 0, 1 si une erreur a\n"
              "arr\u00eat\u00e9 la recherche, 2 si l'usage est incorrect.\n");
}

QString RenameUsage()
{
    return Tr("usage: lumeran-cli rename --formula F [--server S] [--dry-run] [FILE]\n"
              "\n"
              "Reads record lines from FILE (standard input when FILE is - or absent), renames each\n"
              "object whose CN changes under the formula, and writes the separator and one result line\n"
              "per object: [-----] unchanged, [MOVING] attempt, then [OK] or [ERROR] with code and message.\n"
              "  --formula F  the new CN, e.g. \"%USER_LAST_NAME% %USER_FIRST_NAME% (%USER_ID%)\"\n"
              "               placeholders: %USER_ID% %USER_FIRST_NAME% %USER_LAST_NAME% %USER_NAME% %USER_TITLE%\n"
              "               %ID% %FIRST_NAME% %LAST_NAME% %NAME% %TITLE%\n"
              "  --server S   directory server (default: the logon server or the domain's controller)\n"
              "  --dry-run    change nothing: write the [-----] and [MOVING] lines a real pass would write\n"
              "Exit status: 0 when every attempted rename succeeded, 1 when one failed (or FILE could\n"
              "not be read, or an error ended the pass), 2 for bad usage.\n",
              "usage : lumeran-cli rename --formula F [--server S] [--dry-run] [FICHIER]\n"
              "\n"
              "Lit les lignes dans FICHIER (l'entr\u00e9e standard si FICHIER est - ou absent), renomme chaque\n"
              "objet dont le CN change avec la formule, et \u00e9crit le s\u00e9parateur et une ligne de r\u00e9sultat\n"
              "par objet : [-----] inchang\u00e9, [MOVING] tentative, puis [OK] ou [ERROR] avec code et message.\n"
              "  --formula F  le nouveau CN, par ex. \"%USER_LAST_NAME% %USER_FIRST_NAME% (%USER_ID%)\"\n"
              "               variables : %USER_ID% %USER_FIRST_NAME% %USER_LAST_NAME% %USER_NAME% %USER_TITLE%\n"
              "               %ID% %FIRST_NAME% %LAST_NAME% %NAME% %TITLE%\n"
              "  --server S   serveur d'annuaire (d\u00e9faut : le serveur d'ouverture de session ou le contr\u00f4leur du domaine)\n"
              "  --dry-run    ne change rien : \u00e9crit les lignes [-----] et [MOVING] d'un vrai passage\n"
              "Code de sortie : 0 si chaque renommage tent\u00e9 a r\u00e9ussi, 1 si l'un a \u00e9chou\u00e9 (ou si FICHIER\n"
              "est illisible, ou si une erreur a arr\u00eat\u00e9 le passage), 2 si l'usage est incorrect.\n");
}

void Print(FILE* stream, const QString& text)
{
    std::fputs(text.toUtf8().constData(), stream);
}

int UsageError(const QString& problem, const QString& usage)
{
    Print(stderr, QStringLiteral("lumeran-cli: ") + problem + u'\n' + usage);
    return kExitUsage;
}

// Options of the form --name VALUE, flags, and positional arguments.
struct Arguments {
    QMap<QString, QString> values;
    QStringList flags;
    QStringList positional;
    QString error;
};

Arguments Parse(const QStringList& args, const QStringList& valueOptions, const QStringList& flagOptions)
{
    Arguments parsed;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (valueOptions.contains(a)) {
            if (i + 1 >= args.size()) {
                parsed.error = Tr("%1 needs a value", "%1 attend une valeur").arg(a);
                return parsed;
            }
            parsed.values.insert(a, args.at(++i));
        } else if (flagOptions.contains(a)) {
            parsed.flags << a;
        } else if (a.startsWith(QStringLiteral("--")) || (a.startsWith(u'-') && a != QStringLiteral("-"))) {
            parsed.error = Tr("unknown option %1", "option inconnue %1").arg(a);
            return parsed;
        } else {
            parsed.positional << a;
        }
    }
    return parsed;
}

std::optional<int> ScopeNumber(const QString& name)
{
    if (name == QStringLiteral("base"))
        return ScopeBase;
    if (name == QStringLiteral("one"))
        return ScopeOneLevel;
    if (name == QStringLiteral("sub"))
        return ScopeSubtree;
    return std::nullopt;
}

int RunSearch(const QStringList& args)
{
    const Arguments a = Parse(args, {QStringLiteral("--server"), QStringLiteral("--port"), QStringLiteral("--base"),
                                     QStringLiteral("--filter"), QStringLiteral("--scope")},
                              {QStringLiteral("--help")});
    if (a.flags.contains(QStringLiteral("--help"))) {
        Print(stdout, SearchUsage());
        return 0;
    }
    if (!a.error.isEmpty())
        return UsageError(a.error, SearchUsage());
    if (!a.positional.isEmpty())
        return UsageError(Tr("unexpected argument %1", "argument inattendu %1").arg(a.positional.first()), SearchUsage());

    SearchInputs inputs;
    inputs.server = a.values.contains(QStringLiteral("--server")) ? a.values.value(QStringLiteral("--server"))
                                                                   : GetDefaultServer();
    if (a.values.contains(QStringLiteral("--port"))) {
        bool ok = false;
        inputs.port = a.values.value(QStringLiteral("--port")).toInt(&ok);
        if (!ok)
            return UsageError(Tr("the port must be a number", "le port doit \u00eatre un nombre"), SearchUsage());
    }
    inputs.base = a.values.contains(QStringLiteral("--base")) ? a.values.value(QStringLiteral("--base"))
                                                               : ProposedBase(PrimaryDomainDN(inputs.server));
    inputs.filter = a.values.value(QStringLiteral("--filter"), QStringLiteral("(ObjectClass=user)"));
    const std::optional<int> scope = ScopeNumber(a.values.value(QStringLiteral("--scope"), QStringLiteral("sub")));
    if (!scope)
        return UsageError(Tr("the scope is base, one or sub", "l'\u00e9tendue est base, one ou sub"), SearchUsage());
    inputs.scope = *scope;

    cli::MemoryLog log;
    cli::TerminalProgress progress;
    cli::NoPump pump;
    RunSearchCommand([&] { return inputs; }, g_french, log, progress, pump);
    for (const QString& line : log.lines())
        Print(stdout, line + u'\n');
    return 0;
}

// The lines of a file as the log view would hold them: one per line feed, a CR before
// it dropped; an empty file holds none.
std::optional<QStringList> ReadRecordLines(const QString& name)
{
    QFile file;
    const bool opened = name.isEmpty() || name == QStringLiteral("-") ? file.open(stdin, QIODevice::ReadOnly)
                                                                      : (file.setFileName(name), file.open(QIODevice::ReadOnly));
    if (!opened)
        return std::nullopt;
    QString text = QString::fromUtf8(file.readAll());
    if (text.isEmpty())
        return QStringList(); // like a log view whose text is all deleted: no line at all
    if (text.endsWith(u'\n'))
        text.chop(1);
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    return lines;
}

int RunRename(const QStringList& args)
{
    const Arguments a = Parse(args, {QStringLiteral("--formula"), QStringLiteral("--server")},
                              {QStringLiteral("--help"), QStringLiteral("--dry-run")});
    if (a.flags.contains(QStringLiteral("--help"))) {
        Print(stdout, RenameUsage());
        return 0;
    }
    if (!a.error.isEmpty())
        return UsageError(a.error, RenameUsage());
    if (!a.values.contains(QStringLiteral("--formula")))
        return UsageError(Tr("--formula is required", "--formula est obligatoire"), RenameUsage());
    if (a.positional.size() > 1)
        return UsageError(Tr("only one FILE may be given", "un seul FICHIER est permis"), RenameUsage());

    const QString fileName = a.positional.value(0);
    const std::optional<QStringList> lines = ReadRecordLines(fileName);
    if (!lines) {
        Print(stderr, Tr("lumeran-cli: cannot read %1\n", "lumeran-cli : impossible de lire %1\n").arg(fileName));
        return kExitFailure;
    }
    const QString server = a.values.contains(QStringLiteral("--server")) ? a.values.value(QStringLiteral("--server"))
                                                                          : GetDefaultServer();
    const QString formula = a.values.value(QStringLiteral("--formula"));

    cli::MemoryLog log;
    log.setLines(*lines);
    log.echoAppendedLinesTo(stdout);
    cli::TerminalProgress progress;
    RenameOptions options;
    options.dryRun = a.flags.contains(QStringLiteral("--dry-run"));
    RunRenameCommand(server, [&] { return formula; }, log, progress, options);

    const bool anyFailed = std::any_of(log.lines().cbegin() + lines->size(), log.lines().cend(),
                                       [](const QString& line) { return line.startsWith(QStringLiteral("[ERROR]")); });
    return anyFailed ? kExitFailure : 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    g_french = IsFrenchLocale();
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return UsageError(Tr("a command is needed", "une commande est n\u00e9cessaire"), GeneralUsage());
    const QString command = args.takeFirst();
    try {
        if (command == QStringLiteral("--help") || command == QStringLiteral("-h") || command == QStringLiteral("help")) {
            Print(stdout, GeneralUsage() + u'\n' + SearchUsage() + u'\n' + RenameUsage());
            return 0;
        }
        if (command == QStringLiteral("search"))
            return RunSearch(args);
        if (command == QStringLiteral("rename"))
            return RunRename(args);
    } catch (const std::exception& error) {
        std::fflush(stdout);
        Print(stderr, QStringLiteral("lumeran-cli: ") + QString::fromUtf8(error.what()) + u'\n');
        return kExitFailure;
    }
    return UsageError(Tr("unknown command %1", "commande inconnue %1").arg(command), GeneralUsage());
}
