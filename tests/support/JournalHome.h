// Points the journal's default directory (DefaultJournalDirectory) elsewhere for a
// scope: the variable it follows on this system (XDG_STATE_HOME; LOCALAPPDATA on
// Windows) is set, then given back its value.
#pragma once

#include <QByteArray>
#include <QString>

namespace lumeran::testing {

class ScopedJournalHome {
public:
    explicit ScopedJournalHome(const QString& path)
        : previous_(qgetenv(kVariable)), wasSet_(qEnvironmentVariableIsSet(kVariable))
    {
        qputenv(kVariable, path.toUtf8());
    }
    ~ScopedJournalHome()
    {
        if (wasSet_)
            qputenv(kVariable, previous_);
        else
            qunsetenv(kVariable);
    }
    ScopedJournalHome(const ScopedJournalHome&) = delete;
    ScopedJournalHome& operator=(const ScopedJournalHome&) = delete;

private:
#ifdef Q_OS_WIN
    static constexpr const char* kVariable = "LOCALAPPDATA";
#else
    static constexpr const char* kVariable = "XDG_STATE_HOME";
#endif
    QByteArray previous_;
    bool wasSet_;
};

} // namespace lumeran::testing
