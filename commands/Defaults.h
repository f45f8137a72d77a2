// What the window and the command line propose before anything is typed: the LDAP
// port, the filter, the scope and the CN formula presets.
#pragma once

#include "directory/SearchSession.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace lumeran {

inline constexpr int kDefaultPort = 389;
inline constexpr int kDefaultScope = ScopeSubtree;
// Renames a pass keeps in flight on its connection: enough to keep a controller 20 ms
// away busy while answers travel back, few enough that a lost connection leaves little
// uncertain. 1 sends each rename after the answer to the one before.
inline constexpr int kDefaultRenamesInFlight = 32;

// The value of --in-flight N, for the window and the command line alike: a whole number
// from 1 up; none for any other text.
inline std::optional<int> ParseRenamesInFlight(const QString& value)
{
    bool ok = false;
    const int n = value.toInt(&ok);
    if (!ok || n < 1)
        return std::nullopt;
    return n;
}

inline QString DefaultFilter()
{
    return QStringLiteral("(ObjectClass=user)");
}

// The same in every language; the first one is the formula proposed at start.
inline QStringList FormulaPresets()
{
    return {
        QStringLiteral("%USER_ID%"),
        QStringLiteral("%USER_LAST_NAME% %USER_FIRST_NAME% (%USER_ID%)"),
        QStringLiteral("%USER_TITLE% %USER_LAST_NAME% %USER_FIRST_NAME% (%USER_ID%)"),
        QStringLiteral("%USER_LAST_NAME% %USER_FIRST_NAME% %USER_ID%"),
        QStringLiteral("%USER_TITLE% %USER_LAST_NAME% %USER_FIRST_NAME% %USER_ID%"),
    };
}

inline QString DefaultFormula()
{
    return FormulaPresets().first();
}

} // namespace lumeran
