// The command line's message pump: no window, so nothing waits to be handled.
#pragma once

#include "commands/CommandPorts.h"

namespace lumeran::cli {

class NoPump final : public MessagePump {
public:
    void pump() override {}
};

} // namespace lumeran::cli
