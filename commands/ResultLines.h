// The result lines of a rename pass (and of an undo), in their one exact format:
// the log shows them, the journal keeps them, the journal reader reads them back.
#pragma once

#include "directory/ObjectAccess.h"

#include <QString>

namespace lumeran {

// HRESULT_FROM_WIN32(ERROR_OBJECT_ALREADY_EXISTS): what the directory answers a rename
// onto a name its container already holds.
constexpr HRESULT kObjectAlreadyExists = HRESULT(0x80071392u);
// HRESULT_FROM_WIN32(ERROR_DS_NO_SUCH_OBJECT).
constexpr HRESULT kNoSuchObject = HRESULT(0x80072030u);

QString SeparatorLine();
QString UnchangedLine(const QString& dn);
QString MovingLine(const QString& oldDn, const QString& newDn);
QString OkLine(const QString& newDn);
// The message is the system's text for the status, or one of ours where the status
// alone would not say what happened.
QString ErrorLine(const QString& newDn, const QString& message, HRESULT status);
QString ErrorLine(const QString& newDn, HRESULT status);

inline const QString kUnchangedPrefix = QStringLiteral("[-----] ");
inline const QString kMovingPrefix = QStringLiteral("[MOVING] \"");
inline const QString kOkPrefix = QStringLiteral("[OK]     \"");
inline const QString kErrorPrefix = QStringLiteral("[ERROR]  \"");

} // namespace lumeran
