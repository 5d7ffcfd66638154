// Costs of the calls that sit on every path: a disabled log call and the singleton accessor.
// Allocations are counted through a replaced global operator new and reported per call.

#include "basictools/Log.h"
#include "basictools/Singleton.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <new>
#include <sstream>
#include <string>

namespace
{
std::atomic<size_t> gAllocations{0};

// Out of line, so that GCC does not pair an inlined free() with the new-expressions of
// this file and warn about a mismatch that is none.
[[gnu::noinline]] void ReleaseMemory(void* memory) noexcept
{
    std::free(memory);
}
} // namespace

void* operator new(size_t size)
{
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    ReleaseMemory(memory);
}

void operator delete(void* memory, size_t) noexcept
{
    ::operator delete(memory);
}

namespace
{
// Configures a fresh logger from a small temporary "log.conf" (its messages kept off the
// console) so that output is on while the benchmarked category stays below its threshold.
void ConfigureWithGuiAtError()
{
    CSingleton<CLog>::DeleteInstance();
    char path[] = "/tmp/vexo-bench-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return;
    std::ofstream(path) << "LogInRelease 1\ngui error\n";
    std::ostringstream silenced;
    std::streambuf* console = std::cout.rdbuf(silenced.rdbuf());
    CSingleton<CLog>::Instance()->Configure(path, false, false);
    std::cout.rdbuf(console);
    std::remove(path);
}

template <class Body>
void CountAllocations(benchmark::State& state, Body body)
{
    const size_t before = gAllocations.load(std::memory_order_relaxed);
    for (auto _ : state)
        body();
    const size_t allocations = gAllocations.load(std::memory_order_relaxed) - before;
    state.counters["allocs_per_call"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// A typical source-header call in category "gui" at "info", which stays disabled either
// because nothing is configured (the users' case) or because "gui" is set to "error".
void BM_LogDisabled(benchmark::State& state, bool outputOn)
{
    if (outputOn)
        ConfigureWithGuiAtError();
    else
        CSingleton<CLog>::DeleteInstance();
    CLog* log = CSingleton<CLog>::Instance();
    const std::string name = "preset";
    CountAllocations(state, [&] {
        log->Log("gui", CLog::kInfo, LOG_SOURCE, " [ Load ] ", name, " id ", 42);
    });
    CSingleton<CLog>::DeleteInstance();
}
BENCHMARK_CAPTURE(BM_LogDisabled, Unconfigured, false);
BENCHMARK_CAPTURE(BM_LogDisabled, CategoryBelowThreshold, true);

void BM_LogThroughAccessorUnconfigured(benchmark::State& state)
{
    CSingleton<CLog>::DeleteInstance();
    CSingleton<CLog>::Instance(); // the unconfigured logger exists before counting starts
    CountAllocations(state, [] { LogInfo("gui", "a message nobody reads"); });
    CSingleton<CLog>::DeleteInstance();
}
BENCHMARK(BM_LogThroughAccessorUnconfigured);

class BenchService : public CSingleton<BenchService>
{
public:
    int mValue = 1;
};

void BM_SingletonInstanceFastPath(benchmark::State& state)
{
    BenchService::Instance(); // created once; every iteration takes the unlocked path
    CountAllocations(state, [] { benchmark::DoNotOptimize(BenchService::Instance()); });
    BenchService::DeleteInstance();
}
BENCHMARK(BM_SingletonInstanceFastPath);
} // namespace
