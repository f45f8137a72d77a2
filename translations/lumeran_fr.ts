<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Displays help on commandline options.</source>
        <translation>Affiche l&apos;aide des options de la ligne de commande.</translation>
    </message>
    <message>
        <source>Displays help including Qt specific options.</source>
        <translation>Affiche l&apos;aide, options propres à Qt comprises.</translation>
    </message>
    <message>
        <source>Displays version information.</source>
        <translation>Affiche la version.</translation>
    </message>
    <message>
        <source>Unknown option &apos;%1&apos;.</source>
        <translation>Option inconnue &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Unknown options: %1.</source>
        <translation>Options inconnues : %1.</translation>
    </message>
    <message>
        <source>Missing value after &apos;%1&apos;.</source>
        <translation>Valeur manquante après &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Unexpected value after &apos;%1&apos;.</source>
        <translation>Valeur inattendue après &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>[options]</source>
        <translation>[options]</translation>
    </message>
    <message>
        <source>Usage: %1</source>
        <translation>Usage : %1</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Options :</translation>
    </message>
    <message>
        <source>Arguments:</source>
        <translation>Arguments :</translation>
    </message>
</context>
<context>
    <name>RenameJournal</name>
    <message>
        <source>cannot create the journal %1: %2</source>
        <translation>impossible de créer le journal %1 : %2</translation>
    </message>
    <message>
        <source>cannot create the journal directory %1: %2</source>
        <translation>impossible de créer le répertoire des journaux %1 : %2</translation>
    </message>
    <message>
        <source>cannot write the journal %1: %2</source>
        <translation>impossible d&apos;écrire le journal %1 : %2</translation>
    </message>
</context>
<context>
    <name>SearchCommand</name>
    <message>
        <source>LDAP search ...</source>
        <translation>Recherche LDAP ...</translation>
    </message>
    <message>
        <source>Reading attributes ...</source>
        <translation>Lecture des attributs ...</translation>
    </message>
    <message>
        <source>No items found !</source>
        <translation>Aucun élément trouvé !</translation>
    </message>
</context>
<context>
    <name>SearchFailure</name>
    <message>
        <source>the default server</source>
        <translation>le serveur par défaut</translation>
    </message>
    <message>
        <source>Search on %1 port %2</source>
        <translation>Recherche sur %1 port %2</translation>
    </message>
    <message>
        <source>%1 not made: the server is neither a host name, an address, host:port nor an LDAP URI.</source>
        <translation>%1 non faite : le serveur n&apos;est ni un nom d&apos;hôte, ni une adresse, ni hôte:port, ni une URI LDAP.</translation>
    </message>
    <message>
        <source>%1 failed: LDAP code 0x%2, %3.</source>
        <translation>%1 en échec : code LDAP 0x%2, %3.</translation>
    </message>
    <message>
        <source>You have no Kerberos ticket: run kinit.</source>
        <translation>Vous n&apos;avez pas de ticket Kerberos : lancez kinit.</translation>
    </message>
    <message>
        <source>Your Kerberos ticket has expired: run kinit.</source>
        <translation>Votre ticket Kerberos a expiré : lancez kinit.</translation>
    </message>
    <message>
        <source>The domain knows no Kerberos principal for this server name: give the server&apos;s full DNS name.</source>
        <translation>Le domaine ne connaît aucun principal Kerberos pour ce nom de serveur : donnez le nom DNS complet du serveur.</translation>
    </message>
    <message numerus="yes">
        <source>%n of %1 objects could not be read from %2 and are left out: code 0x%3, %4.</source>
        <translation>
            <numerusform>%n objet sur %1 n&apos;a pu être lu sur %2 et est laissé de côté : code 0x%3, %4.</numerusform>
            <numerusform>%n objets sur %1 n&apos;ont pu être lus sur %2 et sont laissés de côté : code 0x%3, %4.</numerusform>
        </translation>
    </message>
    <message>
        <source>Search on %1</source>
        <translation>Recherche sur %1</translation>
    </message>
    <message>
        <source>The server&apos;s certificate is not trusted, so the TLS connection was refused: this computer must trust the authority that issued it, and the server must be named as its certificate names it.</source>
        <translation>Le certificat du serveur n&apos;est pas reconnu, la connexion TLS a donc été refusée : cet ordinateur doit faire confiance à l&apos;autorité qui l&apos;a émis, et le serveur doit être nommé comme son certificat le nomme.</translation>
    </message>
</context>
<context>
    <name>StatusMessages</name>
    <message>
        <source>Access denied: your account lacks the right to do this.</source>
        <translation>Accès refusé : votre compte n&apos;a pas le droit de faire cela.</translation>
    </message>
    <message>
        <source>There is not enough memory to complete the operation.</source>
        <translation>La mémoire ne suffit pas pour achever l&apos;opération.</translation>
    </message>
    <message>
        <source>A parameter passed to the directory client is not valid.</source>
        <translation>Un paramètre passé au client de l&apos;annuaire n&apos;est pas valide.</translation>
    </message>
    <message>
        <source>The operation was cancelled.</source>
        <translation>L&apos;opération a été annulée.</translation>
    </message>
    <message>
        <source>The directory did not accept your logon credentials.</source>
        <translation>L&apos;annuaire n&apos;a pas accepté votre identité de connexion.</translation>
    </message>
    <message>
        <source>The domain could not be found or could not be contacted.</source>
        <translation>Le domaine est introuvable ou n&apos;a pas pu être contacté.</translation>
    </message>
    <message>
        <source>The server did not answer in the time allowed; it may have made the change all the same.</source>
        <translation>Le serveur n&apos;a pas répondu dans le délai imparti ; il a pu faire la modification malgré tout.</translation>
    </message>
    <message>
        <source>The server could not be reached.</source>
        <translation>Le serveur est injoignable.</translation>
    </message>
    <message>
        <source>No domain controller could be found for the domain.</source>
        <translation>Aucun contrôleur de domaine n&apos;a été trouvé pour le domaine.</translation>
    </message>
    <message>
        <source>An object with this name already exists in the container.</source>
        <translation>Un objet de ce nom existe déjà dans le conteneur.</translation>
    </message>
    <message>
        <source>The attribute or value does not exist on the object.</source>
        <translation>L&apos;attribut ou la valeur n&apos;existe pas sur l&apos;objet.</translation>
    </message>
    <message>
        <source>The attribute syntax is not valid.</source>
        <translation>La syntaxe de l&apos;attribut n&apos;est pas valide.</translation>
    </message>
    <message>
        <source>The attribute type is not defined in the schema.</source>
        <translation>Le type d&apos;attribut n&apos;est pas défini dans le schéma.</translation>
    </message>
    <message>
        <source>The attribute or value already exists on the object.</source>
        <translation>L&apos;attribut ou la valeur existe déjà sur l&apos;objet.</translation>
    </message>
    <message>
        <source>The directory server is busy.</source>
        <translation>Le serveur d&apos;annuaire est occupé.</translation>
    </message>
    <message>
        <source>The directory server is unavailable.</source>
        <translation>Le serveur d&apos;annuaire n&apos;est pas disponible.</translation>
    </message>
    <message>
        <source>The change breaks a rule of the object&apos;s class.</source>
        <translation>La modification enfreint une règle de la classe de l&apos;objet.</translation>
    </message>
    <message>
        <source>This can be done only on an object that has no children.</source>
        <translation>Cela n&apos;est possible que sur un objet sans enfants.</translation>
    </message>
    <message>
        <source>This cannot be done on the naming attribute of an object.</source>
        <translation>Cela n&apos;est pas possible sur l&apos;attribut de nommage d&apos;un objet.</translation>
    </message>
    <message>
        <source>The class of an object cannot be changed.</source>
        <translation>La classe d&apos;un objet ne peut pas être changée.</translation>
    </message>
    <message>
        <source>The directory server reported an operations error.</source>
        <translation>Le serveur d&apos;annuaire a signalé une erreur d&apos;opération.</translation>
    </message>
    <message>
        <source>The directory server reported a protocol error.</source>
        <translation>Le serveur d&apos;annuaire a signalé une erreur de protocole.</translation>
    </message>
    <message>
        <source>The time limit for the request was exceeded.</source>
        <translation>La limite de temps de la requête a été dépassée.</translation>
    </message>
    <message>
        <source>The size limit for the request was exceeded.</source>
        <translation>La limite de taille de la requête a été dépassée.</translation>
    </message>
    <message>
        <source>The administrative limit for the request was exceeded.</source>
        <translation>La limite administrative de la requête a été dépassée.</translation>
    </message>
    <message>
        <source>The comparison is false.</source>
        <translation>La comparaison est fausse.</translation>
    </message>
    <message>
        <source>The comparison is true.</source>
        <translation>La comparaison est vraie.</translation>
    </message>
    <message>
        <source>The server does not support this authentication method.</source>
        <translation>Le serveur ne prend pas en charge cette méthode d&apos;authentification.</translation>
    </message>
    <message>
        <source>The server requires stronger authentication.</source>
        <translation>Le serveur exige une authentification plus forte.</translation>
    </message>
    <message>
        <source>The authentication is not appropriate for this request.</source>
        <translation>L&apos;authentification ne convient pas à cette requête.</translation>
    </message>
    <message>
        <source>An unknown authentication error occurred.</source>
        <translation>Une erreur d&apos;authentification inconnue s&apos;est produite.</translation>
    </message>
    <message>
        <source>The server referred the request to another server.</source>
        <translation>Le serveur a renvoyé la requête vers un autre serveur.</translation>
    </message>
    <message>
        <source>The server does not offer a critical extension of the request.</source>
        <translation>Le serveur n&apos;offre pas une extension critique de la requête.</translation>
    </message>
    <message>
        <source>The request needs a protected connection.</source>
        <translation>La requête exige une connexion protégée.</translation>
    </message>
    <message>
        <source>The matching rule does not apply to this attribute.</source>
        <translation>La règle de correspondance ne s&apos;applique pas à cet attribut.</translation>
    </message>
    <message>
        <source>The change breaks a constraint of the directory.</source>
        <translation>La modification enfreint une contrainte de l&apos;annuaire.</translation>
    </message>
    <message>
        <source>The object does not exist on the server.</source>
        <translation>L&apos;objet n&apos;existe pas sur le serveur.</translation>
    </message>
    <message>
        <source>An alias problem occurred.</source>
        <translation>Un problème d&apos;alias s&apos;est produit.</translation>
    </message>
    <message>
        <source>The distinguished name is not valid.</source>
        <translation>Le nom distinctif n&apos;est pas valide.</translation>
    </message>
    <message>
        <source>The object is a leaf.</source>
        <translation>L&apos;objet est une feuille.</translation>
    </message>
    <message>
        <source>An alias could not be dereferenced.</source>
        <translation>Un alias n&apos;a pas pu être déréférencé.</translation>
    </message>
    <message>
        <source>The server refuses to carry out the request.</source>
        <translation>Le serveur refuse d&apos;exécuter la requête.</translation>
    </message>
    <message>
        <source>The server detected a loop.</source>
        <translation>Le serveur a détecté une boucle.</translation>
    </message>
    <message>
        <source>The name breaks the naming rules of the directory.</source>
        <translation>Le nom enfreint les règles de nommage de l&apos;annuaire.</translation>
    </message>
    <message>
        <source>The change would affect several directory servers.</source>
        <translation>La modification toucherait plusieurs serveurs d&apos;annuaire.</translation>
    </message>
    <message>
        <source>The directory server is not reachable.</source>
        <translation>Le serveur d&apos;annuaire est injoignable.</translation>
    </message>
    <message>
        <source>A local error occurred in the directory client (is there a Kerberos ticket?).</source>
        <translation>Une erreur locale s&apos;est produite dans le client de l&apos;annuaire (y a-t-il un ticket Kerberos ?).</translation>
    </message>
    <message>
        <source>The directory client could not encode the request.</source>
        <translation>Le client de l&apos;annuaire n&apos;a pas pu coder la requête.</translation>
    </message>
    <message>
        <source>The directory client could not decode the answer.</source>
        <translation>Le client de l&apos;annuaire n&apos;a pas pu décoder la réponse.</translation>
    </message>
    <message>
        <source>The search filter is not valid.</source>
        <translation>Le filtre de recherche n&apos;est pas valide.</translation>
    </message>
    <message>
        <source>The directory client does not support the request.</source>
        <translation>Le client de l&apos;annuaire ne prend pas en charge la requête.</translation>
    </message>
    <message>
        <source>The server returned no results.</source>
        <translation>Le serveur n&apos;a renvoyé aucun résultat.</translation>
    </message>
    <message>
        <source>The directory client detected a referral loop.</source>
        <translation>Le client de l&apos;annuaire a détecté une boucle de renvois.</translation>
    </message>
    <message>
        <source>The referral limit was exceeded.</source>
        <translation>La limite de renvois a été dépassée.</translation>
    </message>
    <message>
        <source>The directory server reported an error.</source>
        <translation>Le serveur d&apos;annuaire a signalé une erreur.</translation>
    </message>
    <message>
        <source>The directory path is not valid.</source>
        <translation>Le chemin d&apos;annuaire n&apos;est pas valide.</translation>
    </message>
    <message>
        <source>The directory value cannot be converted.</source>
        <translation>La valeur de l&apos;annuaire ne peut pas être convertie.</translation>
    </message>
    <message>
        <source>The object has no value for this attribute.</source>
        <translation>L&apos;objet n&apos;a pas de valeur pour cet attribut.</translation>
    </message>
    <message>
        <source>The domain knows no Kerberos principal for this server name.</source>
        <translation>Le domaine ne connaît aucun principal Kerberos pour ce nom de serveur.</translation>
    </message>
    <message>
        <source>No Kerberos ticket is available for your account.</source>
        <translation>Aucun ticket Kerberos n&apos;est disponible pour votre compte.</translation>
    </message>
    <message>
        <source>Your Kerberos ticket has expired.</source>
        <translation>Votre ticket Kerberos a expiré.</translation>
    </message>
    <message>
        <source>The server&apos;s certificate is not trusted: it does not pass this computer&apos;s certificate check, so the TLS connection was refused.</source>
        <translation>Le certificat du serveur n&apos;est pas reconnu : il ne passe pas la vérification des certificats de cet ordinateur, la connexion TLS a donc été refusée.</translation>
    </message>
    <message>
        <source>The connection to the server was lost before it answered; it may have made the change all the same.</source>
        <translation>La connexion au serveur a été perdue avant sa réponse ; il a pu faire la modification malgré tout.</translation>
    </message>
</context>
<context>
    <name>SummaryLine</name>
    <message>
        <source>Pass stopped: %1 renamed, %2 unchanged, %3 failed, %4 not attempted.</source>
        <translation>Passe arrêtée : %1 renommés, %2 inchangés, %3 en échec, %4 non tentés.</translation>
    </message>
    <message>
        <source>Pass done: %1 renamed, %2 unchanged, %3 failed, %4 not attempted.</source>
        <translation>Passe terminée : %1 renommés, %2 inchangés, %3 en échec, %4 non tentés.</translation>
    </message>
    <message>
        <source>Undo stopped: %1 renamed back, %2 unchanged, %3 failed, %4 not attempted.</source>
        <translation>Annulation arrêtée : %1 remis sous leur nom, %2 inchangés, %3 en échec, %4 non tentés.</translation>
    </message>
    <message>
        <source>Undo done: %1 renamed back, %2 unchanged, %3 failed, %4 not attempted.</source>
        <translation>Annulation terminée : %1 remis sous leur nom, %2 inchangés, %3 en échec, %4 non tentés.</translation>
    </message>
    <message>
        <source>Preview, nothing sent: %1 to rename, %2 unchanged, %3 predicted to fail, %4 not attempted.</source>
        <translation>Aperçu, rien n’est envoyé : %1 à renommer, %2 inchangés, %3 en échec prévu, %4 non tentés.</translation>
    </message>
    <message>
        <source>Undo preview, nothing sent: %1 to rename back, %2 unchanged, %3 failed, %4 not attempted.</source>
        <translation>Aperçu de l’annulation, rien n’est envoyé : %1 à remettre sous leur nom, %2 inchangés, %3 en échec, %4 non tentés.</translation>
    </message>
    <message>
        <source>No journal: no rename was sent.</source>
        <translation>Pas de journal : aucun renommage n’a été envoyé.</translation>
    </message>
    <message>
        <source>Journal: %1</source>
        <translation>Journal : %1</translation>
    </message>
</context>
<context>
    <name>SystemHelp</name>
    <message>
        <source>the logged-on user, with their Kerberos ticket (kinit)</source>
        <translation>l&apos;utilisateur de la session, avec son ticket Kerberos (kinit)</translation>
    </message>
    <message>
        <source>  $XDG_STATE_HOME/lumeran/journal (else ~/.local/state/lumeran/journal)
</source>
        <translation>  $XDG_STATE_HOME/lumeran/journal (sinon ~/.local/state/lumeran/journal)
</translation>
    </message>
    <message>
        <source>SIGINT or SIGTERM stops the pass: nothing more is sent, the renames in flight are answered
and written, and the exit status is 130 (SIGINT) or 143 (SIGTERM).
</source>
        <translation>SIGINT ou SIGTERM arrête le passage : rien de plus n&apos;est envoyé, les renommages en cours
reçoivent leur réponse et sont écrits, et le code de sortie est 130 (SIGINT) ou 143 (SIGTERM).
</translation>
    </message>
    <message>
        <source>the logged-on Windows user (no name or password is asked for)</source>
        <translation>l&apos;utilisateur Windows de la session (aucun nom ni mot de passe n&apos;est demandé)</translation>
    </message>
    <message>
        <source>Ctrl+C or Ctrl+Break stops the pass: nothing more is sent, the renames in flight are
answered and written, and the exit status is 130. Closing the console window stops it
the same way; Windows then ends the program (status 0xC000013A) once they are written.
</source>
        <translation>Ctrl+C ou Ctrl+Pause arrête le passage : rien de plus n&apos;est envoyé, les renommages en cours
reçoivent leur réponse et sont écrits, et le code de sortie est 130. Fermer la fenêtre de la
console l&apos;arrête de même ; Windows termine alors le programme (code 0xC000013A) une fois
ces renommages écrits.
</translation>
    </message>
</context>
<context>
    <name>UndoCommand</name>
    <message>
        <source>the object is under neither name: renamed or deleted since the pass, left as it is</source>
        <translation>l&apos;objet ne porte aucun des deux noms : renommé ou supprimé depuis le passage, laissé tel quel</translation>
    </message>
    <message>
        <source>another object is under the new name now: the one the pass renamed was moved or renamed since, left as it is</source>
        <translation>un autre objet porte maintenant le nouveau nom : celui que le passage a renommé a été déplacé ou renommé depuis, laissé tel quel</translation>
    </message>
    <message>
        <source>a pass renames only names that start with CN=, nothing done</source>
        <translation>un passage ne renomme que des noms qui commencent par CN=, rien n&apos;est fait</translation>
    </message>
    <message>
        <source>the two names are in different containers, and a pass never moves an object, nothing done</source>
        <translation>les deux noms sont dans des conteneurs différents, et un passage ne déplace jamais un objet, rien n&apos;est fait</translation>
    </message>
    <message>
        <source>the two names are the same, and a pass renames only a name that changes, nothing done</source>
        <translation>les deux noms sont identiques, et un passage ne renomme qu&apos;un nom qui change, rien n&apos;est fait</translation>
    </message>
    <message>
        <source>the journal holds no identity for this object, so the pass did not rename it, nothing done</source>
        <translation>le journal ne contient aucune identité pour cet objet, le passage ne l&apos;a donc pas renommé, rien n&apos;est fait</translation>
    </message>
</context>
<context>
    <name>lumeran</name>
    <message>
        <source>Keeps up to N renames in flight on the connection during a rename pass (default %1); 1 sends each rename after the answer to the one before.</source>
        <translation>Garde jusqu&apos;à N renommages en cours sur la connexion pendant un passage (défaut %1) ; 1 envoie chaque renommage après la réponse au précédent.</translation>
    </message>
    <message>
        <source>--in-flight needs a whole number from 1 up</source>
        <translation>--in-flight attend un nombre entier à partir de 1</translation>
    </message>
    <message>
        <source>Finds Active Directory user objects and renames their CN from a formula,
binding as %1.
Each rename pass keeps a journal, one file per pass, in the journal directory:
%2</source>
        <translation>Trouve les objets utilisateur de l&apos;Active Directory et renomme leur CN d&apos;après une formule,
en se connectant comme %1.
Chaque passage tient un journal, un fichier par passage, dans le répertoire des journaux :
%2</translation>
    </message>
</context>
<context>
    <name>lumeran-cli</name>
    <message>
        <source>a command is needed</source>
        <translation>une commande est nécessaire</translation>
    </message>
    <message>
        <source>unknown command %1</source>
        <translation>commande inconnue %1</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>option inconnue %1</translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation>%1 attend une valeur</translation>
    </message>
    <message>
        <source>--formula is required</source>
        <translation>--formula est obligatoire</translation>
    </message>
    <message>
        <source>only one FILE may be given</source>
        <translation>un seul FICHIER est permis</translation>
    </message>
    <message>
        <source>lumeran-cli: cannot read %1
</source>
        <translation>lumeran-cli : impossible de lire %1
</translation>
    </message>
    <message>
        <source>unexpected argument %1</source>
        <translation>argument inattendu %1</translation>
    </message>
    <message>
        <source>the port must be a number</source>
        <translation>le port doit être un nombre</translation>
    </message>
    <message>
        <source>the scope is base, one or sub</source>
        <translation>l&apos;étendue est base, one ou sub</translation>
    </message>
    <message>
        <source>lumeran-cli: dry run: %1 to rename, %2 unchanged, %3 predicted to fail, %4 lines skipped
</source>
        <translation>lumeran-cli : passage à blanc : %1 à renommer, %2 inchangés, %3 en échec prévu, %4 lignes ignorées
</translation>
    </message>
    <message>
        <source>lumeran-cli: %1 renamed, %2 unchanged, %3 failed, %4 lines skipped
</source>
        <translation>lumeran-cli : %1 renommés, %2 inchangés, %3 en échec, %4 lignes ignorées
</translation>
    </message>
    <message>
        <source>lumeran-cli: stopped by %1: %2 record lines not attempted
</source>
        <translation>lumeran-cli : arrêté par %1 : %2 lignes non tentées
</translation>
    </message>
    <message>
        <source>lumeran-cli: the server cannot be reached (%1): the dry run predicts no clash
</source>
        <translation>lumeran-cli : le serveur est injoignable (%1) : le passage à blanc ne prédit aucun conflit
</translation>
    </message>
    <message>
        <source>one JOURNAL is needed</source>
        <translation>un JOURNAL est nécessaire</translation>
    </message>
    <message>
        <source>lumeran-cli: stopped, the journal cannot be written: %1 record lines not attempted
</source>
        <translation>lumeran-cli : arrêté, le journal ne peut pas être écrit : %1 lignes non tentées
</translation>
    </message>
    <message>
        <source>lumeran-cli: your Kerberos ticket has expired or is missing, so the directory refused the renames that follow it. Get a new ticket with kinit, then undo the pass from its journal, or run a new pass on the record lines not renamed.
</source>
        <translation>lumeran-cli : votre ticket Kerberos a expiré ou manque, l&apos;annuaire a donc refusé les renommages qui suivent. Obtenez un nouveau ticket avec kinit, puis annulez le passage depuis son journal, ou lancez un nouveau passage sur les lignes non renommées.
</translation>
    </message>
    <message>
        <source>%1: the journal&apos;s header is damaged (it names no server): nothing undone</source>
        <translation>%1 : l&apos;en-tête du journal est abîmé (il ne nomme aucun serveur) : rien n&apos;est annulé</translation>
    </message>
    <message>
        <source>%1: the journal&apos;s header is missing: nothing undone</source>
        <translation>%1 : l&apos;en-tête du journal manque : rien n&apos;est annulé</translation>
    </message>
    <message>
        <source>%1 is neither a rename journal nor the log of a rename pass: nothing undone</source>
        <translation>%1 n&apos;est ni un journal de renommage ni le log d&apos;un passage : rien n&apos;est annulé</translation>
    </message>
    <message>
        <source>--in-flight needs a whole number from 1 up</source>
        <translation>--in-flight attend un nombre entier à partir de 1</translation>
    </message>
    <message>
        <source>lumeran-cli: %1, line %2: not UTF-8 text, nothing sent
lumeran-cli: save a file in another code page (such as Windows&apos; ANSI one) as UTF-8 or as Unicode (UTF-16) first
</source>
        <translation>lumeran-cli : %1, ligne %2 : pas du texte UTF-8, rien n&apos;est envoyé
lumeran-cli : enregistrez d&apos;abord un fichier d&apos;une autre page de codes (comme l&apos;ANSI de Windows) en UTF-8 ou en Unicode (UTF-16)
</translation>
    </message>
    <message>
        <source>lumeran-cli: %1, line %2: not the %3 text its byte order mark announces, nothing sent
</source>
        <translation>lumeran-cli : %1, ligne %2 : pas le texte %3 qu&apos;annonce sa marque d&apos;ordre des octets, rien n&apos;est envoyé
</translation>
    </message>
    <message>
        <source>standard input</source>
        <translation>l&apos;entrée standard</translation>
    </message>
    <message>
        <source>usage: lumeran-cli rename --formula F [--server S] [--dry-run] [--journal J] [--in-flight N] [FILE]

Reads record lines from FILE (standard input when FILE is - or absent), renames each
object whose CN changes under the formula, and writes the separator and one result line
per object: [-----] unchanged, [MOVING] attempt, then [OK] or [ERROR] with code and message.
  --formula F  the new CN, e.g. &quot;%USER_LAST_NAME% %USER_FIRST_NAME% (%USER_ID%)&quot;
               placeholders: %USER_ID% %USER_FIRST_NAME% %USER_LAST_NAME% %USER_NAME% %USER_TITLE%
               %ID% %FIRST_NAME% %LAST_NAME% %NAME% %TITLE%
  --server S   directory server (default: the logon server or the domain&apos;s controller)
  --dry-run    change nothing: write the [-----] and [MOVING] lines a real pass would write;
               with a reachable server, also the [ERROR] line of each rename onto a name
               already taken (a CN is unique in its container) or of an object not there
  --journal J  write the pass&apos;s journal to J instead of the journal directory
  --in-flight N  keep up to N renames in flight on the connection (default 32); 1 sends
               each rename after the answer to the one before. The result lines are the
               same, in the same order; a rename that shares a name with one in flight waits
FILE is read by its byte order mark (UTF-8, UTF-16 little or big endian), else as UTF-8;
a FILE with bytes that are no text in its encoding (a file saved in another code page)
is refused whole, its first such line named: nothing is sent.
Each [MOVING] line is on disk in the journal before its rename is sent; when the journal
cannot be written, no rename is sent. A dry run keeps no journal. A summary goes to
standard error.
%1Exit status: 0 when every attempted rename succeeded, 1 when one failed or a dry run
predicts a failure (or FILE could not be read or was refused, or the journal not
written, or an error ended the pass), 2 for bad usage; a stopped pass&apos;s as above.
</source>
        <translation>usage : lumeran-cli rename --formula F [--server S] [--dry-run] [--journal J] [--in-flight N] [FICHIER]

Lit les lignes dans FICHIER (l&apos;entrée standard si FICHIER est - ou absent), renomme chaque
objet dont le CN change avec la formule, et écrit le séparateur et une ligne de résultat
par objet : [-----] inchangé, [MOVING] tentative, puis [OK] ou [ERROR] avec code et message.
  --formula F  le nouveau CN, par ex. &quot;%USER_LAST_NAME% %USER_FIRST_NAME% (%USER_ID%)&quot;
               variables : %USER_ID% %USER_FIRST_NAME% %USER_LAST_NAME% %USER_NAME% %USER_TITLE%
               %ID% %FIRST_NAME% %LAST_NAME% %NAME% %TITLE%
  --server S   serveur d&apos;annuaire (défaut : le serveur d&apos;ouverture de session ou le contrôleur du domaine)
  --dry-run    ne change rien : écrit les lignes [-----] et [MOVING] d&apos;un vrai passage ;
               avec un serveur joignable, aussi la ligne [ERROR] de chaque renommage vers un nom
               déjà pris (un CN est unique dans son conteneur) ou d&apos;un objet absent
  --journal J  écrit le journal du passage dans J au lieu du répertoire des journaux
  --in-flight N  garde jusqu&apos;à N renommages en cours sur la connexion (défaut 32) ; 1 envoie
               chaque renommage après la réponse au précédent. Les lignes de résultat sont les
               mêmes, dans le même ordre ; un renommage qui partage un nom avec un renommage en
               cours l&apos;attend
FICHIER est lu d&apos;après sa marque d&apos;ordre des octets (UTF-8, UTF-16 petit ou grand boutiste),
sinon en UTF-8 ; un FICHIER dont des octets ne sont pas du texte dans son codage (un fichier
enregistré dans une autre page de codes) est refusé en entier, sa première ligne fautive
nommée : rien n&apos;est envoyé.
Chaque ligne [MOVING] est sur disque dans le journal avant l&apos;envoi de son renommage ; si le
journal ne peut être écrit, aucun renommage n&apos;est envoyé. Un passage à blanc n&apos;a pas de
journal. Un bilan va sur la sortie d&apos;erreur.
%1Code de sortie : 0 si chaque renommage tenté a réussi, 1 si l&apos;un a échoué ou si un passage
à blanc prévoit un échec (ou si FICHIER est illisible ou refusé, ou le journal impossible à
écrire, ou si une erreur a arrêté le passage), 2 si l&apos;usage est incorrect ; celui d&apos;un
passage arrêté, comme ci-dessus.
</translation>
    </message>
    <message>
        <source>usage: lumeran-cli search [--server S] [--port N] [--base DN] [--filter F] [--scope base|one|sub]

Searches the directory and writes one record line per object found, in the server&apos;s
order: title;first name;last name;user ID;DN.
Binds as %3.
  --server S   directory server (default: the logon server or the domain&apos;s controller)
  --port N     LDAP port of the search (default %1)
  --base DN    search base (default: OU=TovrinAdm, in the server&apos;s primary domain)
  --filter F   LDAP filter (default: %2)
  --scope S    base, one or sub (default: sub)
A search that could not be made or ended early, and objects that could not be read (they
get no line), are told on standard error. Exit status: 0 when the search ended normally,
found or not; 1 when it failed or an error ended it; 2 for bad usage.
</source>
        <translation>usage : lumeran-cli search [--server S] [--port N] [--base DN] [--filter F] [--scope base|one|sub]

Interroge l&apos;annuaire et écrit une ligne par objet trouvé, dans l&apos;ordre du serveur :
titre;prénom;nom;identifiant;DN.
Se connecte comme %3.
  --server S   serveur d&apos;annuaire (défaut : le serveur d&apos;ouverture de session ou le contrôleur du domaine)
  --port N     port LDAP de la recherche (défaut %1)
  --base DN    base de recherche (défaut : OU=TovrinAdm, dans le domaine du serveur)
  --filter F   filtre LDAP (défaut : %2)
  --scope S    base, one ou sub (défaut : sub)
Une recherche qui n&apos;a pu être faite ou s&apos;est arrêtée en route, et les objets illisibles (qui
n&apos;ont pas de ligne), sont signalés sur la sortie d&apos;erreur. Code de sortie : 0 si la recherche
s&apos;est terminée normalement, avec ou sans résultat ; 1 si elle a échoué ou si une erreur l&apos;a
arrêtée ; 2 si l&apos;usage est incorrect.
</translation>
    </message>
    <message>
        <source>usage: lumeran-cli undo [--server S] [--dry-run] [--journal J] [--in-flight N] JOURNAL

Reads the journal of a rename pass (or its saved log) and, last first, gives each object
the pass sent a rename for its old CN back, in its container.
Each object is looked up first: one already back under its old name gives [-----]; one
under neither name (renamed or deleted since) gives [ERROR] and is left alone, as does
another object under the new name (the journal keeps each object&apos;s identity). A line
no pass writes (not a CN, another container, the same name) gives [ERROR] and nothing
is sent for it. A text that is neither a journal nor a pass&apos;s log is refused (exit 1), as
is one with bytes that are no text (JOURNAL is read as rename reads its FILE).
The result lines are those of a rename pass, and the undo keeps a journal of its own,
so an undo can be undone.
  --server S   directory server (default: the one in the journal&apos;s header, else as rename)
  --dry-run    change nothing: write the lines a real undo would write
  --journal J  write the undo&apos;s journal to J instead of the journal directory
  --in-flight N  renames in flight at most, as for rename (default 32)
%1Exit status as for rename.
</source>
        <translation>usage : lumeran-cli undo [--server S] [--dry-run] [--journal J] [--in-flight N] JOURNAL

Lit le journal d&apos;un passage (ou son log enregistré) et, du dernier au premier, rend à
chaque objet auquel le passage a envoyé un renommage son ancien CN, dans son conteneur.
Chaque objet est d&apos;abord cherché : s&apos;il porte déjà son ancien nom, [-----] ; s&apos;il ne
porte aucun des deux (renommé ou supprimé depuis), [ERROR] et il n&apos;est pas touché, de même
qu&apos;un autre objet sous le nouveau nom (le journal garde l&apos;identité de chaque objet). Une
ligne qu&apos;aucun passage n&apos;écrit (pas un CN, un autre conteneur, le même nom) donne [ERROR]
et rien n&apos;est envoyé pour elle. Un texte qui n&apos;est ni un journal ni le log d&apos;un passage est
refusé (code 1), comme l&apos;est un texte dont des octets ne sont pas du texte (JOURNAL est
lu comme rename lit son FICHIER).
Les lignes sont celles d&apos;un passage, et l&apos;annulation tient son propre journal : une
annulation peut être annulée.
  --server S   serveur d&apos;annuaire (défaut : celui de l&apos;en-tête du journal, sinon comme rename)
  --dry-run    ne change rien : écrit les lignes d&apos;une vraie annulation
  --journal J  écrit le journal de l&apos;annulation dans J au lieu du répertoire des journaux
  --in-flight N  renommages en cours au plus, comme pour rename (défaut 32)
%1Code de sortie : comme pour rename.
</translation>
    </message>
    <message>
        <source>usage: lumeran-cli search [options]
       lumeran-cli rename --formula F [options] [FILE]
       lumeran-cli undo [options] JOURNAL
       lumeran-cli --help | --version

  search  lists one record line per object found: title;first name;last name;user ID;DN
  rename  renames the objects of the record lines read from FILE (or standard input)
          whose CN changes under the formula, and writes one result line per object
  undo    gives the objects a pass renamed their old CN back, from its journal

Every command binds as %1.
Every real rename pass (and undo) keeps a journal, one file per pass named by its start
time (UTC), in the journal directory:
%2&apos;lumeran-cli search --help&apos;, &apos;lumeran-cli rename --help&apos; and &apos;lumeran-cli undo --help&apos;
tell more.
</source>
        <translation>usage : lumeran-cli search [options]
        lumeran-cli rename --formula F [options] [FICHIER]
        lumeran-cli undo [options] JOURNAL
        lumeran-cli --help | --version

  search  liste une ligne par objet trouvé : titre;prénom;nom;identifiant;DN
  rename  renomme les objets des lignes lues dans FICHIER (ou l&apos;entrée standard)
          dont le CN change avec la formule, et écrit une ligne de résultat par objet
  undo    rend aux objets renommés par un passage leur ancien CN, d&apos;après son journal

Chaque commande se connecte comme %1.
Chaque vrai passage (et chaque annulation) tient un journal, un fichier par passage nommé
par son heure de début (UTC), dans le répertoire des journaux :
%2&apos;lumeran-cli search --help&apos;, &apos;lumeran-cli rename --help&apos; et &apos;lumeran-cli undo --help&apos;
en disent plus.
</translation>
    </message>
    <message>
        <source>lumeran-cli: your Kerberos ticket has expired or is missing, so the directory refused the renames. Get a new ticket with kinit, then run the pass again.
</source>
        <translation>lumeran-cli : votre ticket Kerberos a expiré ou manque, l&apos;annuaire a donc refusé les renommages. Obtenez un nouveau ticket avec kinit, puis relancez le passage.
</translation>
    </message>
    <message>
        <source>lumeran-cli: the last line of %1 is cut short, as when its pass ends while writing it: it is read as far as it goes (an outcome cut short counts as none, and its object is looked up)
</source>
        <translation>lumeran-cli : la dernière ligne de %1 est tronquée, comme lorsque son passage s&apos;arrête en l&apos;écrivant : elle est lue aussi loin qu&apos;elle va (un résultat tronqué compte comme absent, et son objet est recherché)
</translation>
    </message>
    <message>
        <source>lumeran-cli: the pass renamed on %1, as the journal&apos;s header names it; --server named %2
</source>
        <translation>lumeran-cli : le passage a eu lieu sur %1, que nomme l&apos;en-tête du journal ; --server a désigné %2
</translation>
    </message>
</context>
<context>
    <name>lumeran::TFichePrincipale</name>
    <message>
        <source> LDAP Directory </source>
        <translation> Annuaire LDAP </translation>
    </message>
    <message>
        <source> LDAP Data </source>
        <translation> Données  LDAP </translation>
    </message>
    <message>
        <source>Find</source>
        <translation>&amp;Rechercher</translation>
    </message>
    <message>
        <source>Rename CN with specified formula</source>
        <translation>&amp;Renommer le CN avec la formule indiquée</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Serveur</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Scope</source>
        <translation>Etendue</translation>
    </message>
    <message>
        <source>Base</source>
        <translation>Base</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filtre</translation>
    </message>
    <message>
        <source>CN formula</source>
        <translation>Formule CN</translation>
    </message>
    <message>
        <source>Undo the pass started %1 with the formula %2 (%3 renames)?</source>
        <translation>Annuler la passe commencée le %1 avec la formule %2 (%3 renommages) ?</translation>
    </message>
    <message>
        <source>(none: an undo)</source>
        <translation>(aucune : une annulation)</translation>
    </message>
    <message>
        <source>The log shows what the undo will do. Journal: %1</source>
        <translation>Le journal affiché montre ce que fera l’annulation. Journal : %1</translation>
    </message>
    <message>
        <source>Undo the pass</source>
        <translation>Annuler la passe</translation>
    </message>
    <message>
        <source>Choose another journal...</source>
        <translation>Choisir un autre journal...</translation>
    </message>
    <message>
        <source>Pre&amp;view</source>
        <translation>A&amp;perçu</translation>
    </message>
    <message>
        <source>&amp;Undo a pass...</source>
        <translation>Ann&amp;uler une passe...</translation>
    </message>
    <message>
        <source>The server cannot be reached (%1): no failure is predicted.</source>
        <translation>Le serveur est injoignable (%1) : aucun échec n’est prévu.</translation>
    </message>
    <message>
        <source>Undo a pass from its journal</source>
        <translation>Annuler une passe depuis son journal</translation>
    </message>
    <message>
        <source>Rename journals (*.journal);;All files (*)</source>
        <translation>Journaux de renommage (*.journal);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Cannot read %1</source>
        <translation>Impossible de lire %1</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Journal</translation>
    </message>
    <message>
        <source>The record lines a search found and the result lines of each pass; they can be edited between commands.</source>
        <translation>Les lignes des utilisateurs trouvés par la recherche et les lignes de résultat de chaque passe ; elles peuvent être modifiées entre deux commandes.</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progression</translation>
    </message>
    <message>
        <source>%1, line %2: not text in the file&apos;s encoding, nothing undone</source>
        <translation>%1, ligne %2 : ce n’est pas du texte dans le codage du fichier, rien n’est annulé</translation>
    </message>
    <message>
        <source>The last line of %1 is cut short, as when its pass ends while writing it: it is read as far as it goes (an outcome cut short counts as none, and its object is looked up).</source>
        <translation>La dernière ligne de %1 est coupée, comme lorsque sa passe s’arrête en l’écrivant : elle est lue jusqu’où elle va (un résultat coupé compte pour aucun, et son objet est recherché).</translation>
    </message>
</context>
</TS>
