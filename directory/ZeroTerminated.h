// Texts as the platform takes them: zero-terminated UTF-16, and an empty text as a
// zero-length text, never a null pointer.
#pragma once

#include <QString>

namespace lumeran {

inline const char16_t* ZeroTerminated(const QString& text)
{
    static constexpr char16_t kEmpty[] = u"";
    return text.isEmpty() ? kEmpty : reinterpret_cast<const char16_t*>(text.utf16());
}

} // namespace lumeran
