/*
 * Clamps a progress position into 0..maximum, treating a negative maximum as 0.
 */
#include "commands/ProgressRule.h"

#include <algorithm>

namespace lumeran {

int ClampProgressPosition(int position, int maximum)
{
    return std::clamp(position, 0, std::max(maximum, 0));
}

} // namespace lumeran
