// Speed of the configuration store on the installer's real workload: the default key set applied
// to an empty store at start-up, a full SYSTEM.WCO loaded and saved, and the collation behind
// every look-up.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "common/co.h"
#include "common/st.h"
#include "swin/wco.h"

namespace {

std::string temp_path(const char* name)
{
    return (std::filesystem::temp_directory_path() / name).string();
}

void apply_defaults(benchmark::State& state)
{
    for (auto _ : state) {
        wco_owner store;
        system_config = store.get();
        co_record record = co_defaults;
        co_apply_defaults(record);
        system_config = nullptr;
    }
}
BENCHMARK(apply_defaults);

void load_system_wco(benchmark::State& state)
{
    for (auto _ : state) {
        wco_owner store;
        benchmark::DoNotOptimize(wco_load(store.get(), VEL_FIXTURE_WCO));
    }
}
BENCHMARK(load_system_wco);

void save_system_wco(benchmark::State& state)
{
    wco_owner store;
    wco_load(store.get(), VEL_FIXTURE_WCO);
    const std::string out = temp_path("bench_system.wco");
    for (auto _ : state) benchmark::DoNotOptimize(wco_save_forced(store.get(), out.c_str()));
    std::remove(out.c_str());
}
BENCHMARK(save_system_wco);

void collate_keys(benchmark::State& state)
{
    const char* a = "real_schema_reference_text_size";
    const char* b = "real_schema_reference_text_sizE";
    for (auto _ : state) benchmark::DoNotOptimize(st_collate(a, b));
}
BENCHMARK(collate_keys);

}  // namespace

BENCHMARK_MAIN();
