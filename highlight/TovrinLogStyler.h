// The log view's styler: coloured outcome labels of the rename result lines, quoted
// names, record-line separators and the "#" separator line.
#pragma once

#include "highlight/MemoStyler.h"

namespace lumeran {

class TAdvTovrinLogMemoStyler : public TAdvCustomMemoStyler {
public:
    TAdvTovrinLogMemoStyler();
};

} // namespace lumeran
