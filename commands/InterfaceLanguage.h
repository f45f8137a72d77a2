// The interface language, chosen once at start-up by the locale rule (IsFrenchLocale):
// while an InterfaceLanguage lives, a French locale gets the French texts of every
// interface text of the program.
#pragma once

#include <QTranslator>

#include <memory>

namespace lumeran {

// The language rule: the locale's abbreviated language name begins with "FR" (in capitals).
bool IsFrenchLocale();

class InterfaceLanguage {
public:
    // Needs the application object; installs the French catalogues when the rule says
    // French: Qt's own, and ours over it, so that our texts win where both have one.
    InterfaceLanguage();

    bool isFrench() const { return translator_ != nullptr; }

private:
    // Leave the application's translators as they go.
    std::unique_ptr<QTranslator> qtTranslator_;
    std::unique_ptr<QTranslator> translator_;
};

} // namespace lumeran
