// Preloaded into lumeran-cli by the rename row to measure a pass without its journal's
// cost on the disk: every flush returns at once, the lines are still written.
#include <unistd.h>

extern "C" int fdatasync(int) { return 0; }
extern "C" int fsync(int) { return 0; }
