// The measuring side of the performance logger runs on the audio thread: besides its
// speed, each benchmark reports how many heap allocations and mutex locks 100000 calls of
// its body made on the benchmark's thread ("allocations", "mutex_locks"); both must stay
// 0. The calls are counted in a run of their own, so that the benchmark library's own
// work around its timed loop is not.
//
// Allocations are counted below operator new, at the C library's allocation functions:
// this executable's operator new is already replaced by another benchmark file, and every
// operator new ends in one of these.

#include "basictools/PerfLogger.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <memory>
#include <pthread.h>

namespace
{
thread_local bool tCounting = false;
std::atomic<int64_t> gAllocations{0};
std::atomic<int64_t> gLocks{0};

void CountAllocation()
{
    if (tCounting)
        gAllocations.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

// The C library's own entry points, which the definitions below forward to.
extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void* __libc_realloc(void* memory, size_t size);
extern "C" void* __libc_memalign(size_t alignment, size_t size);

// Defined in the executable, these take every allocation of the process; free stays the
// C library's, which owns all of the memory.
extern "C" void* malloc(size_t size)
{
    CountAllocation();
    return __libc_malloc(size);
}
extern "C" void* calloc(size_t count, size_t size)
{
    CountAllocation();
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* memory, size_t size)
{
    CountAllocation();
    return __libc_realloc(memory, size);
}
extern "C" void* aligned_alloc(size_t alignment, size_t size)
{
    CountAllocation();
    return __libc_memalign(alignment, size);
}
extern "C" int posix_memalign(void** memory, size_t alignment, size_t size)
{
    CountAllocation();
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    *memory = __libc_memalign(alignment, size);
    return *memory != nullptr ? 0 : ENOMEM;
}

// Every std::mutex lock of this program passes here (it is defined in the executable, so
// the libraries' own calls bind to it too), then goes on to the C library's.
extern "C" int pthread_mutex_lock(pthread_mutex_t* mutex)
{
    using LockFunction = int (*)(pthread_mutex_t*);
    static std::atomic<LockFunction> sNext{nullptr};
    LockFunction next = sNext.load(std::memory_order_acquire);
    if (next == nullptr)
    {
        next = reinterpret_cast<LockFunction>(dlsym(RTLD_NEXT, "pthread_mutex_lock"));
        sNext.store(next, std::memory_order_release);
    }
    if (tCounting)
        gLocks.fetch_add(1, std::memory_order_relaxed);
    return next(mutex);
}

namespace
{
enum EColumn : size_t
{
    kDuration,
    kRatio,
    kStartStop,
    kScoped
};

// A logger set up from the environment (which overrides any "log.conf"), with the
// histogram on the duration column and no report thread, so nothing is printed.
class BenchLogger
{
public:
    explicit BenchLogger(bool enabled)
    {
        setenv("PERF_LOGGER", enabled ? "1" : "0", 1);
        setenv("PERF_HISTO", "duration", 1);
        setenv("PERF_HISTO_NB_BARS", "20", 1);
        setenv("PERF_HISTO_MIN", "0us", 1);
        setenv("PERF_HISTO_MAX", "100us", 1);
        mLogger = std::make_unique<CRefCountedSingleton<PerfLogger>::Ref>();
        (*mLogger)->SetReportPeriodMs(0);
        PerfLogger::CreateClient(mClient, {"duration", "ratio", "start stop", "scoped"},
                                 PerfLogger::kMicroseconds);
        mClient->SetReference(kRatio, 1000000);
    }

    PerfLogger::Client& Client() { return *mClient; }

private:
    std::unique_ptr<CRefCountedSingleton<PerfLogger>::Ref> mLogger;
    std::unique_ptr<PerfLogger::Client> mClient;
};

const int kCountedCalls = 100000;

// Counts what the body allocates and locks on this thread, then times it.
template <class Body>
void CountThenTime(benchmark::State& state, Body body)
{
    const int64_t allocations = gAllocations.load();
    const int64_t locks = gLocks.load();
    tCounting = true;
    for (int call = 0; call < kCountedCalls; ++call)
        body();
    tCounting = false;
    state.counters["allocations"] = static_cast<double>(gAllocations.load() - allocations);
    state.counters["mutex_locks"] = static_cast<double>(gLocks.load() - locks);

    for (auto _ : state)
        body();
}

void BM_AddMeasureDuration(benchmark::State& state)
{
    BenchLogger logger(state.range(0) != 0);
    PerfLogger::Client& client = logger.Client();
    int64_t duration = 0;
    CountThenTime(state, [&] {
        // Spread over every bar and both overflow counters.
        duration = (duration + 7919) % 120000 - 5000;
        client.AddMeasure(kDuration, duration);
    });
}
BENCHMARK(BM_AddMeasureDuration)->Arg(1)->Arg(0)->ArgName("enabled");

void BM_AddMeasureRatio(benchmark::State& state)
{
    BenchLogger logger(true);
    PerfLogger::Client& client = logger.Client();
    int64_t duration = 0;
    CountThenTime(state, [&] {
        duration = (duration + 104729) % 2000000;
        client.AddMeasure(kRatio, duration);
    });
}
BENCHMARK(BM_AddMeasureRatio);

void BM_StartStop(benchmark::State& state)
{
    BenchLogger logger(true);
    PerfLogger::Client& client = logger.Client();
    CountThenTime(state, [&] {
        client.Start(kStartStop);
        benchmark::DoNotOptimize(client.Stop(kStartStop));
    });
}
BENCHMARK(BM_StartStop);

void BM_ScopedMeasure(benchmark::State& state)
{
    BenchLogger logger(true);
    PerfLogger::Client& client = logger.Client();
    CountThenTime(state, [&] {
        PerfLogger::ScopedMeasure measure(client, kScoped);
        benchmark::ClobberMemory();
    });
}
BENCHMARK(BM_ScopedMeasure);
} // namespace
