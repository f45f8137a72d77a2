// Directory objects reached by path, with the contracts of the native object layer
// (ADSI): bind a path "LDAP://server/DN" for an interface, read one attribute as a
// variant, rename inside a container. Failures are negative HRESULTs.
// Both systems: ldap/LdapObjects.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace lumeran::platform {

using HRESULT = qint32;

constexpr HRESULT kSOk = 0;
// A path (or a name in it) that names no object the layer can reach.
constexpr HRESULT kEAdsBadPathname = HRESULT(0x80005000u);
constexpr HRESULT kEAdsPropertyNotFound = HRESULT(0x8000500Du);

// Why a bind with the user's own identity failed, as the security package reports it:
// no ticket, an expired ticket, a server the domain has no principal for.
constexpr HRESULT kSecENoCredentials = HRESULT(0x8009030Eu);
constexpr HRESULT kSecEContextExpired = HRESULT(0x80090317u);
constexpr HRESULT kSecETargetUnknown = HRESULT(0x80090303u);
// Why a TLS connection was refused: the server's certificate did not pass the
// system's trust (an unknown issuer, a name that is not the server's, out of date).
constexpr HRESULT kSecEUntrustedRoot = HRESULT(0x80090325u);

constexpr HRESULT HresultFromWin32(quint32 error)
{
    return error == 0 ? 0 : HRESULT(0x80070000u | (error & 0xFFFFu));
}

// The Windows errors behind the statuses the commands and the journal reader act on,
// each named here once.
constexpr quint32 kErrorDsNoSuchObject = 8240;    // ERROR_DS_NO_SUCH_OBJECT
constexpr quint32 kErrorTimeout = 1460;           // ERROR_TIMEOUT
constexpr quint32 kErrorConnectionAborted = 1236; // ERROR_CONNECTION_ABORTED

// No object under the name, or none this user may see.
constexpr HRESULT kNoSuchObject = HresultFromWin32(kErrorDsNoSuchObject);
// A change sent and not answered in the time allowed: the server may have made it.
constexpr HRESULT kNoAnswerInTime = HresultFromWin32(kErrorTimeout);
// A change sent on a connection lost before its answer came (the server restarted or
// closed it): the server may have made it.
constexpr HRESULT kConnectionLost = HresultFromWin32(kErrorConnectionAborted);

// The outcomes of a change sent and never answered: the server may or may not have made
// it, so only a look-up tells. A journal's [ERROR] line with any other code is a change
// the server refused, or one never sent.
constexpr HRESULT kUncertainOutcomes[] = {kNoAnswerInTime, kConnectionLost};

constexpr bool IsUncertainOutcome(HRESULT status)
{
    for (const HRESULT uncertain : kUncertainOutcomes) {
        if (status == uncertain)
            return true;
    }
    return false;
}

enum class ObjectInterface { IADs, IADsContainer };

// A bound object. Destroying it releases it.
class DirectoryObject {
public:
    virtual ~DirectoryObject() = default;
    // The attribute's values: one value as text or number, several as a QVariantList;
    // a negative HRESULT when no value can be delivered.
    virtual HRESULT get(const QString& attribute, QVariant& value) = 0;
    // On a container: gives the object at sourcePath the relative name newName inside
    // this container. The moved object comes back in moved.
    virtual HRESULT moveHere(const QString& sourcePath, const QString& newName,
                             std::unique_ptr<DirectoryObject>& moved) = 0;
};

// Renames sent one after the other on one kept connection without waiting for each
// answer, the way a client keeps several requests in flight, and reads of the objects
// they are for beside them; the answers to renames are taken in the order they were
// sent, and those to reads likewise. Destroying it sends nothing more and waits for nothing.
class RenameStream {
public:
    virtual ~RenameStream() = default;
    // Sends: the object at sourcePath gets the relative name newName inside the
    // container at containerPath, as MoveHere on that container would. 0 once sent (its
    // answer comes from next()); otherwise the failure, and nothing was sent.
    virtual HRESULT send(const QString& containerPath, const QString& sourcePath, const QString& newName) = 0;
    // Waits for the answer to the oldest rename sent and not yet answered: 0, or its
    // failure. A rename whose answer never came (the connection lost or out of time) is
    // uncertain: the server may have made it. A signal does not end the wait.
    virtual HRESULT next() = 0;
    // Sends a read of one attribute of the object at path, as a bind of the path for
    // reading and Get would make it: 0 once sent (its answer comes from nextRead()),
    // otherwise the failure, and nothing was sent.
    virtual HRESULT sendRead(const QString& path, const QString& attribute) = 0;
    // The same reads for several objects of one container (paths of one server, with
    // one parent), in one request: each is answered by nextRead, in the order of paths,
    // as its own read would be. 0 once sent, otherwise the failure, and nothing was sent.
    virtual HRESULT sendReads(const QStringList& paths, const QString& attribute) = 0;
    // Waits for the answer to the oldest read sent and not yet answered: 0 and the
    // value as Get gives it, or the failure the bind or Get would give. A read whose
    // connection was lost before its answer is made again, as a bind would be.
    virtual HRESULT nextRead(QVariant& value) = 0;
    // Waits for the answer to the oldest read sent and drops it; one whose connection was
    // lost is not made again.
    virtual void dropRead() = 0;
};

class ObjectAccess {
public:
    virtual ~ObjectAccess() = default;
    virtual HRESULT getObject(const char16_t* path, ObjectInterface iid, std::unique_ptr<DirectoryObject>& object) = 0;
    // A hint: the attributes that reads of the objects found by the next search will
    // ask for, so that an implementation may fetch them with that search. Reads give
    // the same values whether it is given or not.
    virtual void expectReads(const QStringList& attributes) { Q_UNUSED(attributes); }
    // Renames with several in flight; null where the layer has none, and each rename is
    // then a bind of its container and MoveHere, one after the other.
    virtual std::unique_ptr<RenameStream> openRenameStream() { return nullptr; }
};

} // namespace lumeran::platform
