// Executions per second of every reader's fuzz entry over its seed corpus, so that a reader
// that becomes slow on some input shows up here before it slows the fuzzers down.

#include "FuzzSeeds.h"
#include "FuzzTargets.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
void RunTarget(benchmark::State& state, VexoFuzz::STarget target)
{
    const std::vector<std::string> seeds = FuzzBench::Seeds(target.mName);
    if (seeds.empty())
    {
        state.SkipWithError("no seed corpus");
        return;
    }
    size_t index = 0;
    for (auto _ : state)
    {
        const std::string& seed = seeds[index++ % seeds.size()];
        benchmark::DoNotOptimize(target.mEntry(reinterpret_cast<const uint8_t*>(seed.data()), seed.size()));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

const bool kRegistered = [] {
    for (const VexoFuzz::STarget& target : VexoFuzz::kTargets)
        benchmark::RegisterBenchmark((std::string("FuzzEntry/") + target.mName).c_str(), RunTarget, target);
    return true;
}();
} // namespace
