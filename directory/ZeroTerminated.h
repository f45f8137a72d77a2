// Texts as the platform takes them: zero-terminated UTF-16, and an empty text as a
// zero-length text, never a null pointer; and the check for a text that cannot be one.
#pragma once

#include <QString>

namespace lumeran {

inline const char16_t* ZeroTerminated(const QString& text)
{
    static constexpr char16_t kEmpty[] = u"";
    return text.isEmpty() ? kEmpty : reinterpret_cast<const char16_t*>(text.utf16());
}

// Whether the text holds a NUL: zero-terminated, it would end there, and the call
// would act on what the text before it names.
inline bool HoldsNul(QStringView text)
{
    return text.contains(QChar(u'\0'));
}

} // namespace lumeran
