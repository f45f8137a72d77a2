// Preloaded into lumeran-cli by the rename rows to count the journal's flushes to disk:
// each fdatasync and fsync still runs; at exit the count is added as one line to the
// file that LUMERAN_BENCH_FLUSH_COUNT names.
#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

std::atomic<long> g_flushes{0};

template <class Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

struct Report {
    ~Report()
    {
        const char* path = std::getenv("LUMERAN_BENCH_FLUSH_COUNT");
        if (!path)
            return;
        if (FILE* out = std::fopen(path, "a")) {
            std::fprintf(out, "%ld\n", g_flushes.load());
            std::fclose(out);
        }
    }
} g_report;

} // namespace

extern "C" int fdatasync(int fd)
{
    static const auto next = Next<int (*)(int)>("fdatasync");
    ++g_flushes;
    return next(fd);
}

extern "C" int fsync(int fd)
{
    static const auto next = Next<int (*)(int)>("fsync");
    ++g_flushes;
    return next(fd);
}
