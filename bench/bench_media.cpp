// Speed of the installer's file transfer on a mixed set of about 300 MB: our byte copy against a
// plain stdio loop with the same buffer, our unpacking against zlib's own streaming inflate loop
// over the same level-9 streams. The peak resident memory of the process is reported as a counter.
//
// The set is made once in VEL_BENCH_DIR (default: the temporary directory's vel_bench_media) with
// VEL_BENCH_MB megabytes (default 300) and kept for later runs; making it needs more memory than
// the comparisons, so the peak counter is honest from the second run on. Delete the directory
// when done.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/media_set.h"

namespace {

const media_set& the_set()
{
    static media_set set;
    static const bool ready = [] {
        const char* dir = std::getenv("VEL_BENCH_DIR");
        const char* size = std::getenv("VEL_BENCH_MB");
        const std::string where =
            dir ? dir : (std::filesystem::temp_directory_path() / "vel_bench_media").string();
        return media_set_prepare(where, size ? std::atoi(size) : 300, &set);
    }();
    if (!ready) {
        std::fprintf(stderr, "bench_media: cannot make the set\n");
        std::exit(1);
    }
    return set;
}

double peak_rss_mib()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;  // KiB on Linux
}

template <bool (*run)(const media_set&), bool packed>
void over_set(benchmark::State& state)
{
    const media_set& set = the_set();
    for (auto _ : state)
        if (!run(set)) state.SkipWithError("a file failed");
    state.SetBytesProcessed(state.iterations() * (packed ? set.packed_bytes : set.plain_bytes));
    state.counters["files"] = static_cast<double>(set.names.size());
    state.counters["peak_rss_MiB"] = peak_rss_mib();
}

BENCHMARK_TEMPLATE(over_set, copy_set_ours, false)->Name("copy/ours")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_TEMPLATE(over_set, copy_set_plain, false)->Name("copy/plain_loop")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_TEMPLATE(over_set, unpack_set_ours, true)->Name("unpack/ours")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_TEMPLATE(over_set, unpack_set_plain, true)->Name("unpack/zlib_inflate_loop")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
