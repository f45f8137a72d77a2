// The search command, written once for the window and the command line: one user
// record line per object found.
#pragma once

#include "commands/CommandPorts.h"
#include "commands/Defaults.h"

#include <QString>

#include <functional>

namespace lumeran {

struct SearchInputs {
    QString server;
    int port = kDefaultPort;
    QString filter = DefaultFilter();
    QString base;
    int scope = kDefaultScope;
};

// Fills the log with one user record line per object found. The inputs are read
// once, right after the log is first cleared. The messages are in the interface
// language (InterfaceLanguage). When the search failed, or objects could not be read
// (they get no line), one more line says why; it is also returned (empty after a
// search that ended normally, found or not).
QString RunSearchCommand(const std::function<SearchInputs()>& readInputs, LogLines& log, ProgressIndicator& progress,
                      MessagePump& pump);

} // namespace lumeran
