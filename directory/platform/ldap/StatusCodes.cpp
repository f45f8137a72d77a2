/*
 * Maps LDAP result codes, in Windows LDAP client numbering, to Windows errors and HRESULTs, and
 * maps Windows errors and HRESULTs to user-facing text. Both tables are constant arrays that are
 * scanned linearly, so row order does not matter. A code flows through HresultForLdapCode and
 * kLdapCodes to an HRESULT. MessageTextFor reduces a facility-Win32 HRESULT to its Windows error,
 * looks it up in kMessages and translates the text. WriteMessageText copies that text into a
 * caller's UTF-16 buffer. Codes with no row get the generic directory error, or an empty message.
 */
#include "directory/platform/ldap/StatusCodes.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>

namespace lumeran::platform::ldapcommon {

namespace {

// One row per LDAP code that has its own Windows error; a code without a row falls to the generic
// error in HresultForLdapCode.
struct LdapCodeRow {
    quint32 ldapCode; // Windows LDAP client numbering
    // The value passed to HresultFromWin32. Several codes may share one error: server down and
    // connect error both give 8250.
    quint32 windowsError;
};

// How the object layer reports each LDAP outcome, as HRESULT_FROM_WIN32 of this error.
constexpr std::array kLdapCodes{
    LdapCodeRow{0x01, 8224}, // operationsError -> ERROR_DS_OPERATIONS_ERROR
    LdapCodeRow{0x02, 8225}, // protocolError
    LdapCodeRow{0x03, 8226}, // timeLimitExceeded
    LdapCodeRow{0x04, 8227}, // sizeLimitExceeded
    LdapCodeRow{0x05, 8229}, // compareFalse
    LdapCodeRow{0x06, 8230}, // compareTrue
    LdapCodeRow{0x07, 8231}, // authMethodNotSupported
    LdapCodeRow{0x08, 8232}, // strongAuthRequired
    LdapCodeRow{0x0A, 8235}, // referral
    LdapCodeRow{0x0B, 8228}, // adminLimitExceeded
    LdapCodeRow{0x0C, 8236}, // unavailableCriticalExtension
    LdapCodeRow{0x0D, 8237}, // confidentialityRequired
    LdapCodeRow{0x10, 8202}, // noSuchAttribute
    LdapCodeRow{0x11, 8204}, // undefinedAttributeType
    LdapCodeRow{0x12, 8238}, // inappropriateMatching
    LdapCodeRow{0x13, 8239}, // constraintViolation
    LdapCodeRow{0x14, 8205}, // attributeOrValueExists
    LdapCodeRow{0x15, 8203}, // invalidAttributeSyntax
    LdapCodeRow{0x20, kErrorDsNoSuchObject}, // noSuchObject
    LdapCodeRow{0x21, 8241}, // aliasProblem
    LdapCodeRow{0x22, 8242}, // invalidDNSyntax
    LdapCodeRow{0x23, 8243}, // isLeaf
    LdapCodeRow{0x24, 8244}, // aliasDereferencingProblem
    LdapCodeRow{0x30, 8233}, // inappropriateAuthentication
    LdapCodeRow{0x31, 1326}, // invalidCredentials -> ERROR_LOGON_FAILURE
    LdapCodeRow{0x32, 5},    // insufficientAccessRights -> ERROR_ACCESS_DENIED
    LdapCodeRow{0x33, 8206}, // busy
    LdapCodeRow{0x34, 8207}, // unavailable
    LdapCodeRow{0x35, 8245}, // unwillingToPerform
    LdapCodeRow{0x36, 8246}, // loopDetect
    LdapCodeRow{0x40, 8247}, // namingViolation
    LdapCodeRow{0x41, 8212}, // objectClassViolation
    LdapCodeRow{0x42, 8213}, // notAllowedOnNonLeaf
    LdapCodeRow{0x43, 8214}, // notAllowedOnRDN
    LdapCodeRow{0x44, 5010}, // entryAlreadyExists -> ERROR_OBJECT_ALREADY_EXISTS
    LdapCodeRow{0x45, 8215}, // objectClassModsProhibited
    LdapCodeRow{0x47, 8249}, // affectsMultipleDSAs
    LdapCodeRow{0x50, 8341}, // other -> ERROR_DS_GENERIC_ERROR
    LdapCodeRow{0x51, 8250}, // server down
    LdapCodeRow{0x52, 8251}, // local error
    LdapCodeRow{0x53, 8252}, // encoding error
    LdapCodeRow{0x54, 8253}, // decoding error
    LdapCodeRow{0x55, kErrorTimeout}, // timeout (only a change sent and not answered)
    LdapCodeRow{0x56, 8234}, // unknown authentication error
    LdapCodeRow{0x57, 8254}, // filter error
    LdapCodeRow{0x58, 1223}, // cancelled
    LdapCodeRow{0x59, 87},   // parameter error -> ERROR_INVALID_PARAMETER
    LdapCodeRow{0x5A, 8},    // no memory -> ERROR_NOT_ENOUGH_MEMORY
    LdapCodeRow{0x5B, 8250}, // connect error: the server is not operational
    LdapCodeRow{0x5C, 8256}, // not supported
    LdapCodeRow{0x5E, 8257}, // no results returned
    LdapCodeRow{0x60, 8259}, // client loop
    LdapCodeRow{0x61, 8260}, // referral limit exceeded
};

// One message per code. A Windows error is matched by value, and an HRESULT is matched whole
// unless it has facility Win32.
struct MessageRow {
    quint32 code; // a Windows error, or an object-layer HRESULT
    const char* text; // English; the interface language's text comes from the catalogue
};

// QT_TRANSLATE_NOOP only marks each literal for the translation tools and leaves the English
// pointer. The context must therefore stay "StatusMessages" to match the translate call in
// MessageTextFor.
constexpr std::array kMessages{
    MessageRow{5, QT_TRANSLATE_NOOP("StatusMessages", "Access denied: your account lacks the right to do this.")},
    MessageRow{8, QT_TRANSLATE_NOOP("StatusMessages", "There is not enough memory to complete the operation.")},
    MessageRow{87, QT_TRANSLATE_NOOP("StatusMessages", "A parameter passed to the directory client is not valid.")},
    MessageRow{1223, QT_TRANSLATE_NOOP("StatusMessages", "The operation was cancelled.")},
    MessageRow{1326, QT_TRANSLATE_NOOP("StatusMessages", "The directory did not accept your logon credentials.")},
    MessageRow{1355, QT_TRANSLATE_NOOP("StatusMessages", "The domain could not be found or could not be contacted.")},
    MessageRow{kErrorConnectionAborted, QT_TRANSLATE_NOOP("StatusMessages", "The connection to the server was lost before it answered; it may have made the change all the same.")},
    MessageRow{kErrorTimeout, QT_TRANSLATE_NOOP("StatusMessages", "The server did not answer in the time allowed; it may have made the change all the same.")},
    MessageRow{1722, QT_TRANSLATE_NOOP("StatusMessages", "The server could not be reached.")},
    MessageRow{2453, QT_TRANSLATE_NOOP("StatusMessages", "No domain controller could be found for the domain.")},
    MessageRow{5010, QT_TRANSLATE_NOOP("StatusMessages", "An object with this name already exists in the container.")},
    MessageRow{8202, QT_TRANSLATE_NOOP("StatusMessages", "The attribute or value does not exist on the object.")},
    MessageRow{8203, QT_TRANSLATE_NOOP("StatusMessages", "The attribute syntax is not valid.")},
    MessageRow{8204, QT_TRANSLATE_NOOP("StatusMessages", "The attribute type is not defined in the schema.")},
    MessageRow{8205, QT_TRANSLATE_NOOP("StatusMessages", "The attribute or value already exists on the object.")},
    MessageRow{8206, QT_TRANSLATE_NOOP("StatusMessages", "The directory server is busy.")},
    MessageRow{8207, QT_TRANSLATE_NOOP("StatusMessages", "The directory server is unavailable.")},
    MessageRow{8212, QT_TRANSLATE_NOOP("StatusMessages", "The change breaks a rule of the object's class.")},
    MessageRow{8213, QT_TRANSLATE_NOOP("StatusMessages", "This can be done only on an object that has no children.")},
    MessageRow{8214, QT_TRANSLATE_NOOP("StatusMessages", "This cannot be done on the naming attribute of an object.")},
    MessageRow{8215, QT_TRANSLATE_NOOP("StatusMessages", "The class of an object cannot be changed.")},
    MessageRow{8224, QT_TRANSLATE_NOOP("StatusMessages", "The directory server reported an operations error.")},
    MessageRow{8225, QT_TRANSLATE_NOOP("StatusMessages", "The directory server reported a protocol error.")},
    MessageRow{8226, QT_TRANSLATE_NOOP("StatusMessages", "The time limit for the request was exceeded.")},
    MessageRow{8227, QT_TRANSLATE_NOOP("StatusMessages", "The size limit for the request was exceeded.")},
    MessageRow{8228, QT_TRANSLATE_NOOP("StatusMessages", "The administrative limit for the request was exceeded.")},
    MessageRow{8229, QT_TRANSLATE_NOOP("StatusMessages", "The comparison is false.")},
    MessageRow{8230, QT_TRANSLATE_NOOP("StatusMessages", "The comparison is true.")},
    MessageRow{8231, QT_TRANSLATE_NOOP("StatusMessages", "The server does not support this authentication method.")},
    MessageRow{8232, QT_TRANSLATE_NOOP("StatusMessages", "The server requires stronger authentication.")},
    MessageRow{8233, QT_TRANSLATE_NOOP("StatusMessages", "The authentication is not appropriate for this request.")},
    MessageRow{8234, QT_TRANSLATE_NOOP("StatusMessages", "An unknown authentication error occurred.")},
    MessageRow{8235, QT_TRANSLATE_NOOP("StatusMessages", "The server referred the request to another server.")},
    MessageRow{8236, QT_TRANSLATE_NOOP("StatusMessages", "The server does not offer a critical extension of the request.")},
    MessageRow{8237, QT_TRANSLATE_NOOP("StatusMessages", "The request needs a protected connection.")},
    MessageRow{8238, QT_TRANSLATE_NOOP("StatusMessages", "The matching rule does not apply to this attribute.")},
    MessageRow{8239, QT_TRANSLATE_NOOP("StatusMessages", "The change breaks a constraint of the directory.")},
    MessageRow{kErrorDsNoSuchObject, QT_TRANSLATE_NOOP("StatusMessages", "The object does not exist on the server.")},
    MessageRow{8241, QT_TRANSLATE_NOOP("StatusMessages", "An alias problem occurred.")},
    MessageRow{8242, QT_TRANSLATE_NOOP("StatusMessages", "The distinguished name is not valid.")},
    MessageRow{8243, QT_TRANSLATE_NOOP("StatusMessages", "The object is a leaf.")},
    MessageRow{8244, QT_TRANSLATE_NOOP("StatusMessages", "An alias could not be dereferenced.")},
    MessageRow{8245, QT_TRANSLATE_NOOP("StatusMessages", "The server refuses to carry out the request.")},
    MessageRow{8246, QT_TRANSLATE_NOOP("StatusMessages", "The server detected a loop.")},
    MessageRow{8247, QT_TRANSLATE_NOOP("StatusMessages", "The name breaks the naming rules of the directory.")},
    MessageRow{8249, QT_TRANSLATE_NOOP("StatusMessages", "The change would affect several directory servers.")},
    MessageRow{8250, QT_TRANSLATE_NOOP("StatusMessages", "The directory server is not reachable.")},
    MessageRow{8251, QT_TRANSLATE_NOOP("StatusMessages", "A local error occurred in the directory client (is there a Kerberos ticket?).")},
    MessageRow{8252, QT_TRANSLATE_NOOP("StatusMessages", "The directory client could not encode the request.")},
    MessageRow{8253, QT_TRANSLATE_NOOP("StatusMessages", "The directory client could not decode the answer.")},
    MessageRow{8254, QT_TRANSLATE_NOOP("StatusMessages", "The search filter is not valid.")},
    MessageRow{8256, QT_TRANSLATE_NOOP("StatusMessages", "The directory client does not support the request.")},
    MessageRow{8257, QT_TRANSLATE_NOOP("StatusMessages", "The server returned no results.")},
    MessageRow{8259, QT_TRANSLATE_NOOP("StatusMessages", "The directory client detected a referral loop.")},
    MessageRow{8260, QT_TRANSLATE_NOOP("StatusMessages", "The referral limit was exceeded.")},
    MessageRow{8341, QT_TRANSLATE_NOOP("StatusMessages", "The directory server reported an error.")},
    MessageRow{0x80005000u, QT_TRANSLATE_NOOP("StatusMessages", "The directory path is not valid.")},
    MessageRow{0x8000500Cu, QT_TRANSLATE_NOOP("StatusMessages", "The directory value cannot be converted.")},
    MessageRow{0x8000500Du, QT_TRANSLATE_NOOP("StatusMessages", "The object has no value for this attribute.")},
    MessageRow{0x80090303u, QT_TRANSLATE_NOOP("StatusMessages", "The domain knows no Kerberos principal for this server name.")},
    MessageRow{0x8009030Eu, QT_TRANSLATE_NOOP("StatusMessages", "No Kerberos ticket is available for your account.")},
    MessageRow{0x80090317u, QT_TRANSLATE_NOOP("StatusMessages", "Your Kerberos ticket has expired.")},
    MessageRow{0x80090325u, QT_TRANSLATE_NOOP("StatusMessages", "The server's certificate is not trusted: it does not pass this computer's certificate check, so the TLS connection was refused.")},
};

} // namespace

// Linear search of kLdapCodes; the first row with an equal code wins.
HRESULT HresultForLdapCode(quint32 windowsLdapCode)
{
    // Success has no row in the table, so it is handled before the scan.
    if (windowsLdapCode == 0)
        return kSOk;
    for (const LdapCodeRow& row : kLdapCodes) {
        if (row.ldapCode == windowsLdapCode)
            return HresultFromWin32(row.windowsError);
    }
    // Any code without a row, such as 0x09 or 0x46, becomes the generic directory error 8341.
    return HresultFromWin32(8341);
}

// Goes through the HRESULT so both functions agree on each mapping.
quint32 Win32ErrorForLdapCode(quint32 windowsLdapCode)
{
    // Depends on HRESULT_FROM_WIN32 keeping the Windows error in the low word. For example, 0x31
    // gives 1326 and an unmapped code gives 8341. For 0, the result is the low word of kSOk.
    return quint32(HresultForLdapCode(windowsLdapCode)) & 0xFFFFu;
}

// Example: 0x80070005 has facility Win32 and reduces to 5, the access-denied text, and a plain 5
// finds the same row. 0x80005000 is not facility Win32 and is matched as it stands.
QString MessageTextFor(quint32 code)
{
    // An HRESULT of facility Win32 carries its Windows error in the low word.
    const quint32 key = (code & 0xFFFF0000u) == 0x80070000u ? (code & 0xFFFFu) : code;
    for (const MessageRow& row : kMessages) {
        if (row.code == key)
            return QCoreApplication::translate("StatusMessages", row.text) + QStringLiteral("\r\n");
    }
    // An empty result means no message, which WriteMessageText reports as 0.
    return {};
}

// size is the buffer's capacity in UTF-16 units, terminator included; the return value excludes
// the terminator.
quint32 WriteMessageText(quint32 code, char16_t* buffer, quint32 size)
{
    const QString text = MessageTextFor(code);
    // Returns 0 and leaves the buffer untouched when there is no text, no buffer, or no room.
    // Checking size == 0 here also keeps size - 1 below from wrapping.
    if (text.isEmpty() || !buffer || size == 0)
        return 0;
    // A long text is cut to fit. For a 50-unit text and a size of 20, 19 units are copied,
    // buffer[19] becomes 0, and the call returns 19. Cutting can drop the trailing "\r\n".
    const quint32 written = std::min<quint32>(quint32(text.size()), size - 1);
    std::copy_n(text.utf16(), written, buffer);
    // Always terminated within size, because written is at most size - 1.
    buffer[written] = 0;
    return written;
}

} // namespace lumeran::platform::ldapcommon
