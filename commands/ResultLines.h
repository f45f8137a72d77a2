// The result lines of a rename pass (and of an undo), in their one exact format:
// the log shows them, the journal keeps them, the journal reader reads them back. Every
// DN in them is written as DnForLogLine gives it: a line stays one line, without a NUL.
#pragma once

#include "directory/ObjectAccess.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace lumeran {

// HRESULT_FROM_WIN32(ERROR_OBJECT_ALREADY_EXISTS): what the directory answers a rename
// onto a name its container already holds.
constexpr HRESULT kObjectAlreadyExists = HRESULT(0x80071392u);

QString SeparatorLine();
QString UnchangedLine(const QString& dn);
QString MovingLine(const QString& oldDn, const QString& newDn);
QString OkLine(const QString& newDn);
// The message is the system's text for the status, or one of ours where the status
// alone would not say what happened.
QString ErrorLine(const QString& newDn, const QString& message, HRESULT status);
QString ErrorLine(const QString& newDn, HRESULT status);
// The status an [ERROR] line ends with, "(Code : 0x8007xxxx)", whatever its message's
// language; none for a line that does not end so.
std::optional<HRESULT> ErrorLineStatus(QStringView line);

inline const QString kUnchangedPrefix = QStringLiteral("[-----] ");
inline const QString kMovingPrefix = QStringLiteral("[MOVING] \"");
inline const QString kOkPrefix = QStringLiteral("[OK]     \"");
inline const QString kErrorPrefix = QStringLiteral("[ERROR]  \"");

} // namespace lumeran
