// SPDX-License-Identifier: Apache-2.0
// The settings store: one SAVEREG or GETREG a call, on a file that already holds a number of
// settings, in a private configuration folder on the disk that holds /tmp.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "TestHost.h"

namespace {

class QuietPlatform : public testing_support::TestHost {
public:
    void Print(std::string_view) override {}
};

// A configuration folder of its own for the length of one benchmark, holding `count` settings.
class ConfigFolder {
public:
    explicit ConfigFolder(std::int64_t count) {
        char pattern[] = "/tmp/orsel-bench-settings-XXXXXX";
        if (mkdtemp(pattern)) folder_ = pattern;
        setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
        QuietPlatform host;
        for (std::int64_t i = 0; i < count; ++i)
            host.SaveSetting("bench", "filler", "key" + std::to_string(i), std::to_string(i));
    }
    ~ConfigFolder() {
        unsetenv("XDG_CONFIG_HOME");
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    bool Ok() const { return !folder_.empty(); }

private:
    std::string folder_;
};

// SAVEREG of one key, again and again, next to range(0) other settings.
void SaveSetting(benchmark::State& state) {
    ConfigFolder folder(state.range(0));
    QuietPlatform host;
    std::int64_t i = 0;
    for (auto _ : state)
        if (!host.SaveSetting("bench", "main", "count", std::to_string(i++)))
            state.SkipWithError("SaveSetting failed");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SaveSetting)->Arg(10)->Arg(800)->Unit(benchmark::kMicrosecond)->UseRealTime();

// SAVEREG of a new key every call: the file grows to range(0) settings.
void SaveDistinctKeys(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            ConfigFolder folder(0);
            QuietPlatform host;
            state.ResumeTiming();
            for (std::int64_t i = 0; i < state.range(0); ++i)
                host.SaveSetting("bench", "main", "key" + std::to_string(i), "value");
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SaveDistinctKeys)->Arg(800)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// GETREG of one key next to range(0) other settings, the file unchanged between calls.
void GetSetting(benchmark::State& state) {
    ConfigFolder folder(state.range(0));
    QuietPlatform host;
    host.SaveSetting("bench", "main", "count", "1");
    for (auto _ : state) benchmark::DoNotOptimize(host.GetSetting("bench", "main", "count", ""));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(GetSetting)->Arg(10)->Arg(800)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
