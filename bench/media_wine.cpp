// The copy and unpack comparison of bench_media for the Windows build, where Google Benchmark is
// not available: run under Wine by hand with a directory for the set, prints times, ratios and
// the peak working set. Each variant runs several rounds, interleaved; the best round counts.
//
//   media_wine.exe DIR [MB]      (MB: size of the set, default 300; the set is kept in DIR)
#include <windows.h>
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bench/media_set.h"

namespace {

constexpr int rounds = 3;

double seconds(bool (*run)(const media_set&), const media_set& set)
{
    const auto start = std::chrono::steady_clock::now();
    if (!run(set)) {
        std::fprintf(stderr, "media_wine: a file failed\n");
        std::exit(1);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double peak_working_set_mib()
{
    PROCESS_MEMORY_COUNTERS c{};
    c.cb = sizeof c;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &c, sizeof c)) return -1;
    return c.PeakWorkingSetSize / (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fputs("usage: media_wine DIR [MB]\n", stderr);
        return 2;
    }
    media_set set;
    if (!media_set_prepare(argv[1], argc == 3 ? std::atoi(argv[2]) : 300, &set)) {
        std::fprintf(stderr, "media_wine: cannot make the set in %s\n", argv[1]);
        return 1;
    }
    const double after_prepare = peak_working_set_mib();
    struct variant {
        const char* name;
        bool (*run)(const media_set&);
        bool packed;
        double best;
    } v[] = {{"copy/ours", copy_set_ours, false, 1e30},
             {"copy/plain_loop", copy_set_plain, false, 1e30},
             {"unpack/ours", unpack_set_ours, true, 1e30},
             {"unpack/zlib_inflate_loop", unpack_set_plain, true, 1e30}};
    for (int r = 0; r < rounds; ++r)
        for (variant& x : v) {
            const double t = seconds(x.run, set);
            if (t < x.best) x.best = t;
        }
    std::printf("set: %zu files, %.1f MiB plain, %.1f MiB packed; best of %d rounds\n", set.names.size(),
                set.plain_bytes / 1048576.0, set.packed_bytes / 1048576.0, rounds);
    for (const variant& x : v)
        std::printf("%-26s %9.1f ms %8.1f MiB/s\n", x.name, x.best * 1000,
                    (x.packed ? set.packed_bytes : set.plain_bytes) / 1048576.0 / x.best);
    std::printf("copy ours/loop            %9.3f\n", v[0].best / v[1].best);
    std::printf("unpack ours/inflate       %9.3f\n", v[2].best / v[3].best);
    std::printf("peak working set          %9.1f MiB (%.1f MiB after making or finding the set)\n",
                peak_working_set_mib(), after_prepare);
    return 0;
}
