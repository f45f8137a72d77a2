// How the progress indicator keeps its position in range, for every view of it.
#pragma once

namespace lumeran {

// p, or 0 when p is negative, or the maximum when p is above it.
int ClampProgressPosition(int position, int maximum);

} // namespace lumeran
