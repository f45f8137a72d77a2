// Single directory objects by path "LDAP://server/DN": reading one attribute as text,
// renaming an object inside its parent container, and the text of a status code.
#pragma once

#include "directory/platform/ObjectLayer.h"

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace lumeran {

using platform::HRESULT;
using platform::kEAdsPropertyNotFound;
using platform::kNoSuchObject;
using platform::IsUncertainOutcome;

// A value that has no text form (null, or several values). It is no directory
// failure: it ends the running command and reaches the user.
class VariantConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

QString AdsPath(const QString& server, const QString& dn);

// The value as text; empty when the object cannot be bound or the value not read.
// Throws VariantConversionError for several values or a null value.
QString ReadObjectAttribute(const QString& server, const QString& dn, const QString& attribute);

// The same read, with its status: 0 when the value was read, else the HRESULT of the
// step that failed, and an empty value. A text holding a NUL reaches no platform call.
HRESULT ReadObjectAttribute(const QString& server, const QString& dn, const QString& attribute, QString& value);

// Whether a failed read leaves the object's values unknown (the server could not be
// reached, dropped the connection or did not answer, the user's identity was not
// accepted, the path was refused) rather than absent or hidden from this user.
bool ValuesAreUnknown(HRESULT status);

// Whether the status says the user's Kerberos ticket is missing or has expired: every
// call that follows fails the same way until the user gets a new ticket.
bool TicketRefused(HRESULT status);

// Tells the object layer which attributes ReadObjectAttribute will read of the
// objects the next search finds; a hint for speed, the values read do not change.
void ExpectAttributeReads(const QStringList& attributes);

// newRelativeName is the whole "CN=..." element. 0 on success, else the HRESULT of the
// failed step; a text holding a NUL gives the bad-path HRESULT before any platform call.
HRESULT RenameDirectoryObject(const QString& server, const QString& dn, const QString& newRelativeName);

// Whether the object exists: 0 when it can be bound (it exists and this user sees
// it), else the HRESULT of the bind; reads nothing the caller sees, changes nothing.
HRESULT ProbeDirectoryObject(const QString& server, const QString& dn);

// The object's identity, its objectGUID, in the form Windows shows a GUID in, braces
// and lower-case digits: "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}". 0 when read, else
// the HRESULT of the step that failed, and an empty identity.
HRESULT ReadObjectIdentity(const QString& server, const QString& dn, QString& identity);

// The attribute that holds an object's identity.
extern const QString kIdentityAttribute;

// The identity in a value of that attribute as Get gives it: 0, or the not-found HRESULT
// for a value that is no GUID.
HRESULT IdentityOf(const QVariant& value, QString& identity);

// The first line of the message text for a status code; empty when there is none.
QString GetSystemMessage(quint32 code);

// The text of a variant as the attribute read gives it (see ReadObjectAttribute).
QString VariantToText(const QVariant& value);

} // namespace lumeran
