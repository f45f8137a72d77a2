/*
 * Implements the kernel services on Linux. Expand substitutes %NAME% references from the process
 * environment and falls back to LogonVariable, which asks the network object. getLocaleInfo
 * answers only the user's abbreviated language name, derived from LC_ALL, LC_MESSAGES or LANG
 * through a fixed table or a letter rule. formatMessage hands system message ids to the shared
 * status-code text. The user principal comes from the Kerberos identity.
 */
#include "directory/platform/linux/LinuxKernel.h"

#include "directory/platform/linux/LogonVariables.h"
#include "directory/platform/linux/KerberosIdentity.h"
#include "directory/platform/ldap/StatusCodes.h"

#include <algorithm>
#include <array>

namespace lumeran::platform::linuxos {

namespace {

// %NAME% replaced by the variable's value (a logon variable the process lacks as a
// domain logon would set it); an undefined one stays, percent signs included, and its
// closing "%" may open the next reference.
QString Expand(const QString& source, NetworkManagement& network)
{
    QString result;
    qsizetype i = 0;
    while (i < source.size()) {
        const qsizetype open = source.indexOf(u'%', i);
        // A close is looked for only after an opening percent sign; without a pair, the rest is
        // copied as it stands.
        const qsizetype close = open < 0 ? -1 : source.indexOf(u'%', open + 1);
        if (close < 0) {
            result += QStringView(source).mid(i);
            break;
        }
        result += QStringView(source).mid(i, open - i);
        const QString name = source.mid(open + 1, close - open - 1);
        const QByteArray key = name.toLocal8Bit();
        // The environment wins over the logon variables: a variable set to the empty string
        // expands to nothing and never reaches LogonVariable. "%%" has an empty name and counts as
        // undefined.
        const std::optional<QString> value = name.isEmpty() ? std::nullopt
            : qEnvironmentVariableIsSet(key.constData())    ? std::optional(qEnvironmentVariable(key.constData()))
                                                            : LogonVariable(name, network);
        if (value) {
            result += *value;
            i = close + 1;
        } else {
            result += QStringView(source).mid(open, close - open);
            // Undefined: "%NAME" is copied without its closing "%", and scanning resumes on that
            // "%". With A undefined and B = "x", "%A%B%" gives "%A", then "%B%" as a new
            // reference, so the result is "%Ax".
            i = close;
        }
    }
    return result;
}

struct SublanguageRow {
    const char* locale; // language_TERRITORY
    const char* abbreviation;
};

// Where the third letter is not simply the territory's first letter.
constexpr std::array kAbbreviations{
    SublanguageRow{"fr_FR", "FRA"}, SublanguageRow{"fr_BE", "FRB"}, SublanguageRow{"fr_CA", "FRC"},
    SublanguageRow{"fr_CH", "FRS"}, SublanguageRow{"fr_LU", "FRL"}, SublanguageRow{"fr_MC", "FRM"},
    SublanguageRow{"en_US", "ENU"}, SublanguageRow{"en_GB", "ENG"}, SublanguageRow{"en_AU", "ENA"},
    SublanguageRow{"en_CA", "ENC"}, SublanguageRow{"en_NZ", "ENZ"}, SublanguageRow{"en_IE", "ENI"},
    SublanguageRow{"de_DE", "DEU"}, SublanguageRow{"de_CH", "DES"}, SublanguageRow{"de_AT", "DEA"},
    SublanguageRow{"de_LU", "DEL"}, SublanguageRow{"es_ES", "ESN"}, SublanguageRow{"es_MX", "ESM"},
    SublanguageRow{"it_IT", "ITA"}, SublanguageRow{"it_CH", "ITS"}, SublanguageRow{"nl_NL", "NLD"},
    SublanguageRow{"nl_BE", "NLB"}, SublanguageRow{"pt_BR", "PTB"}, SublanguageRow{"pt_PT", "PTG"},
    SublanguageRow{"ja_JP", "JPN"}, SublanguageRow{"sv_SE", "SVE"}, SublanguageRow{"da_DK", "DAN"},
    SublanguageRow{"nb_NO", "NOR"}, SublanguageRow{"pl_PL", "PLK"}, SublanguageRow{"cs_CZ", "CSY"},
};

// Windows-style size protocol: a size of zero asks for the length including the NUL. A null or
// short buffer yields 0. Otherwise the value and its NUL are copied and that count is returned.
int CopyOut(const QString& value, char16_t* data, int size)
{
    const int needed = int(value.size()) + 1;
    if (size == 0)
        return needed;
    if (!data || size < needed)
        return 0;
    std::copy_n(value.utf16(), needed, data);
    return needed;
}

} // namespace

QString UserLocaleName()
{
    // The first non-empty variable wins, so an empty LC_ALL falls through to LC_MESSAGES.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const QString value = qEnvironmentVariable(variable); !value.isEmpty())
            return value;
    }
    return {};
}

QString AbbreviatedLanguageName(const QString& posixLocale)
{
    QString name = posixLocale;
    // The codeset is cut before the modifier, so "de_DE.UTF-8@euro" is reduced to "de_DE".
    name.truncate(name.indexOf(u'.') >= 0 ? name.indexOf(u'.') : name.size()); // codeset
    name.truncate(name.indexOf(u'@') >= 0 ? name.indexOf(u'@') : name.size()); // modifier
    if (name.isEmpty() || name == QStringLiteral("C") || name == QStringLiteral("POSIX"))
        return {};
    for (const SublanguageRow& row : kAbbreviations) {
        if (name == QLatin1StringView(row.locale))
            return QString::fromLatin1(row.abbreviation);
    }
    // Outside the table the rule is the first two language letters in upper case plus the
    // territory's first letter: "es_AR" gives "ESA", "fil_PH" gives "FIP", and "eo" with no
    // territory gives "EO_".
    const QString language = name.section(u'_', 0, 0).toUpper();
    const QString territory = name.section(u'_', 1, 1);
    if (language.size() < 2)
        return {};
    return language.left(2) + (territory.isEmpty() ? QChar(u'_') : territory.at(0).toUpper());
}

LinuxKernel::LinuxKernel(NetworkManagement& network, KerberosIdentity& identity)
    : network_(network), identity_(identity)
{
}

quint32 LinuxKernel::expandEnvironmentStrings(const char16_t* source, char16_t* destination, quint32 size)
{
    if (!source)
        return 0;
    const QString expanded = Expand(QString::fromUtf16(source), network_);
    const quint32 needed = quint32(expanded.size()) + 1;
    // Unlike CopyOut, the needed length including the NUL is returned even when nothing is copied,
    // so a caller can size its buffer and call again.
    if (destination && size >= needed)
        std::copy_n(expanded.utf16(), needed, destination);
    return needed;
}

int LinuxKernel::getLocaleInfo(quint32 locale, quint32 type, char16_t* data, int size)
{
    // Only the user-default locale and the abbreviated language name are answered; any other query
    // returns 0.
    if (locale != kLocaleUserDefault || type != kLocaleSAbbrevLangName)
        return 0;
    const QString abbreviation = AbbreviatedLanguageName(UserLocaleName());
    return abbreviation.isEmpty() ? 0 : CopyOut(abbreviation, data, size);
}

quint32 LinuxKernel::formatMessage(quint32 flags, const void*, quint32 messageId, quint32, char16_t* buffer,
                                   quint32 size, void*)
{
    // Only system messages are answered; the source, language and arguments are ignored.
    if (!(flags & kFormatMessageFromSystem))
        return 0;
    return ldapcommon::WriteMessageText(messageId, buffer, size);
}

QString LinuxKernel::userPrincipalName()
{
    return identity_.currentPrincipal();
}

} // namespace lumeran::platform::linuxos
