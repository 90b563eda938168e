// SPDX-License-Identifier: Apache-2.0
// Whole-script benchmarks: each runs a small script through the same code path as the "File"
// button and orsel-run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "TestHost.h"
#include "runner/Session.h"

namespace {

class QuietPlatform : public testing_support::TestHost {
public:
    void Print(std::string_view) override {}
};

// Writes the script to a temporary file and runs it once per iteration in a fresh interpreter.
void RunScript(benchmark::State& state, const std::string& script) {
    char path[] = "/tmp/orsel-bench-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0 || write(fd, script.data(), script.size()) != static_cast<ssize_t>(script.size())) {
        state.SkipWithError("cannot write the script");
        return;
    }
    close(fd);
    for (auto _ : state) {
        QuietPlatform host;
        state::Interpreter in(host, host);
        runner::RunScriptFile(in, path, path);
        benchmark::DoNotOptimize(in.VarTable.Count());
    }
    unlink(path);
}

// A loop of 1,000,000 passes that sums its counter.
void SumLoop(benchmark::State& state) {
    RunScript(state, "i=0\ns=0\n:DO,i<1000000\ns=s+i\ni+ \n.\n");
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(SumLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

// A text that grows by one character at a time: appends made in place take four times as long
// for four times the characters.
void AppendLoop(benchmark::State& state) {
    const auto count = state.range(0);
    RunScript(state, "i=0\ns=\"x\"\n:DO,i<" + std::to_string(count) + "\ns=s+\"a\"\ni+ \n.\n");
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(AppendLoop)
    ->Arg(100000)
    ->Arg(400000)
    ->Arg(1600000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// 30,000 variables created one by one: the table's index keeps each lookup flat.
void ManyVariables(benchmark::State& state) {
    const auto count = state.range(0);
    RunScript(state, "i=0\n:DO,i<" + std::to_string(count) + "\na[(i)]=i\ni+ \n.\n");
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(ManyVariables)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond)->Iterations(3);

// One statement of groups nested N deep, with an operation at every level: the group loop's
// cost grows with N, not with N squared.
void DeepGroups(benchmark::State& state) {
    const auto depth = static_cast<std::size_t>(state.range(0));
    std::string line = "=";
    for (std::size_t i = 0; i < depth; ++i) line += "(1+";
    RunScript(state, line + "1" + std::string(depth, ')') + "\n");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(DeepGroups)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// An assignment to a name of N "[1]" brackets and a read of it.
void BracketedName(benchmark::State& state) {
    std::string name = "x";
    for (auto i = state.range(0); i > 0; --i) name += "[1]";
    RunScript(state, name + "=1\n=" + name + "\n");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BracketedName)->Arg(33333)->Arg(333333)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
