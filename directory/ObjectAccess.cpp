#include "directory/ObjectAccess.h"

#include "directory/ZeroTerminated.h"
#include "directory/platform/Platform.h"
#include "text/Fields.h"

#include <QDateTime>
#include <QLocale>
#include <QUuid>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <initializer_list>

namespace lumeran {

using namespace platform;

namespace {

constexpr quint32 kMessageBufferSize = 255;

QString TypeName(const QVariant& value)
{
    // Lists and byte arrays are both named "Array" in the conversion error.
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QByteArray)
        return QStringLiteral("Array");
    if (value.typeId() == QMetaType::Nullptr)
        return QStringLiteral("Null");
    return QString::fromLatin1(value.typeName());
}

bool AnyHoldsNul(std::initializer_list<QStringView> texts)
{
    return std::any_of(texts.begin(), texts.end(), [](QStringView t) { return HoldsNul(t); });
}

} // namespace

const QString kIdentityAttribute = QStringLiteral("objectGUID");

QString AdsPath(const QString& server, const QString& dn)
{
    QString path;
    path.reserve(7 + server.size() + 1 + dn.size());
    path += u"LDAP://";
    path += server;
    path += u'/';
    path += dn;
    return path;
}

QString VariantToText(const QVariant& value)
{
    if (!value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return value.toString();
    case QMetaType::Double:
    case QMetaType::Float:
        // Up to 15 significant digits in the system locale, so the decimal separator follows the
        // user's settings.
        return QLocale::system().toString(value.toDouble(), 'g', 15);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDateTime:
        return QLocale::system().toString(value.toDateTime(), QLocale::ShortFormat);
    default:
        // Lists, byte arrays, null and other types throw rather than give text, and
        // ReadObjectAttribute lets the exception pass.
        throw VariantConversionError(
            QStringLiteral("Could not convert variant of type (%1) into type (String)").arg(TypeName(value)).toStdString());
    }
}

QString ReadObjectAttribute(const QString& server, const QString& dn, const QString& attribute)
{
    QString value;
    ReadObjectAttribute(server, dn, attribute, value);
    return value;
}

HRESULT ReadObjectAttribute(const QString& server, const QString& dn, const QString& attribute, QString& value)
{
    // Cleared first, so every failure leaves the value empty.
    value.clear();
    if (AnyHoldsNul({server, dn, attribute}))
        return kEAdsBadPathname;
    const QString path = AdsPath(server, dn);
    std::unique_ptr<DirectoryObject> object;
    if (const HRESULT hr = objectAccess().getObject(ZeroTerminated(path), ObjectInterface::IADs, object); hr != kSOk)
        return hr; // a positive code binds nothing either
    QVariant variant;
    // Only a negative status from get fails; a positive one still converts the value.
    if (const HRESULT hr = object->get(attribute, variant); hr < 0)
        return hr;
    value = VariantToText(variant);
    return kSOk;
}

bool ValuesAreUnknown(HRESULT status)
{
    // The server answered for the object: it has no such value, or hides it, or the
    // object itself, from this user. Every other failure tells nothing of the values.
    static constexpr std::array kAnsweredByTheServer{
        kEAdsPropertyNotFound,
        HresultFromWin32(5),    // access denied
        HresultFromWin32(8202), // no such attribute or value
        HresultFromWin32(8204), // attribute type not in the schema
        kNoSuchObject,          // or not visible
    };
    // kSOk and the listed statuses mean the server answered, so the values are known, possibly
    // empty. Any other status, such as a lost connection, returns true.
    return status != kSOk && std::find(kAnsweredByTheServer.begin(), kAnsweredByTheServer.end(), status)
        == kAnsweredByTheServer.end();
}

bool TicketRefused(HRESULT status)
{
    return status == kSecENoCredentials || status == kSecEContextExpired;
}

void ExpectAttributeReads(const QStringList& attributes)
{
    objectAccess().expectReads(attributes);
}

HRESULT RenameDirectoryObject(const QString& server, const QString& dn, const QString& newRelativeName)
{
    if (AnyHoldsNul({server, dn, newRelativeName}))
        return kEAdsBadPathname;
    // The rename is a move into the object's own parent container under the new relative name, so
    // the object keeps its container.
    const QString parent = GetParentDN(dn, 1);
    const QString objectPath = AdsPath(server, dn);
    const QString containerPath = AdsPath(server, parent);
    std::unique_ptr<DirectoryObject> container;
    if (const HRESULT hr = objectAccess().getObject(ZeroTerminated(containerPath), ObjectInterface::IADsContainer,
                                                    container);
        hr != kSOk)
        return hr;
    std::unique_ptr<DirectoryObject> moved;
    // The moved object's handle is not used; only a negative status counts as failure.
    if (const HRESULT hr = container->moveHere(objectPath, newRelativeName, moved); hr < 0)
        return hr;
    return kSOk;
}

HRESULT ProbeDirectoryObject(const QString& server, const QString& dn)
{
    std::unique_ptr<DirectoryObject> object;
    // Nothing is read: the status of the bind alone says whether the object can be reached.
    return objectAccess().getObject(ZeroTerminated(AdsPath(server, dn)), ObjectInterface::IADs, object);
}

HRESULT ReadObjectIdentity(const QString& server, const QString& dn, QString& identity)
{
    identity.clear();
    if (AnyHoldsNul({server, dn}))
        return kEAdsBadPathname;
    // Asked before the bind, the identity comes with it: one read, not two.
    objectAccess().expectReads({kIdentityAttribute});
    std::unique_ptr<DirectoryObject> object;
    if (const HRESULT hr = objectAccess().getObject(ZeroTerminated(AdsPath(server, dn)), ObjectInterface::IADs, object);
        hr != kSOk)
        return hr;
    QVariant value;
    if (const HRESULT hr = object->get(kIdentityAttribute, value); hr < 0)
        return hr;
    return IdentityOf(value, identity);
}

HRESULT IdentityOf(const QVariant& value, QString& identity)
{
    identity.clear();
    // Sixteen bytes; ones that happen to be valid UTF-8 come as text.
    const QByteArray bytes = value.typeId() == QMetaType::QString ? value.toString().toUtf8() : value.toByteArray();
    // A multi-valued answer, or any length other than sixteen bytes, counts as no identity.
    if (value.typeId() == QMetaType::QVariantList || bytes.size() != 16)
        return kEAdsPropertyNotFound;
    // The first three fields are stored least significant byte first.
    const auto* b = reinterpret_cast<const uchar*>(bytes.constData());
    // For example, bytes 01 00 00 00 02 00 03 00 followed by 04 to 0B give
    // {00000001-0002-0003-0405-060708090a0b}.
    const QUuid guid(qFromLittleEndian<quint32>(b), qFromLittleEndian<quint16>(b + 4), qFromLittleEndian<quint16>(b + 6),
                     b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    identity = guid.toString(QUuid::WithBraces);
    return kSOk;
}

QString GetSystemMessage(quint32 code)
{
    // Zero-initialised, so a length is found even when nothing is written.
    std::array<char16_t, kMessageBufferSize> buffer{};
    kernelServices().formatMessage(kFormatMessageFromSystem, nullptr, code, 0, buffer.data(), kMessageBufferSize,
                                   nullptr);
    const auto length = std::find(buffer.begin(), buffer.end(), u'\0') - buffer.begin();
    const QString text = QString::fromUtf16(buffer.data(), length);
    const qsizetype lineEnd = text.indexOf(QStringLiteral("\r\n"));
    // Only the first line is kept, so the message fits in one log line.
    return lineEnd < 0 ? text : text.left(lineEnd);
}

} // namespace lumeran
