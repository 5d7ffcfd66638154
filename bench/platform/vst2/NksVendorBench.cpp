// A host's get of property 12 as the notifier answers it, against a hand-written switch that
// writes the same four bytes, in the same run; with the notifier's allocations (none expected).
#include "../../BenchCallTiming.h"
#include "../../wrapperlib/BenchAllocationCounter.h"

#include "platform/vst2/NksHostNotifier.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace
{
constexpr int kNksCallsPerRound = 10000;
constexpr int32_t kNksGet12 = 0x4E49 << 16 | 12;

// The least a plug-in can do for the same call.
intptr_t HandWrittenNksGet(int32_t index, intptr_t size, void* buffer)
{
    switch (index)
    {
    case kNksGet12:
        if (buffer == nullptr || size < 4)
            return 0;
        {
            const int32_t value = 3;
            std::memcpy(buffer, &value, 4);
        }
        return 1;
    default:
        return 0;
    }
}

void BM_NksGetOfProperty12(benchmark::State& state)
{
    Vst2::NKSHostNotifier notifier;
    int32_t value = 0;
    double notified = 0.0;
    double hand = 0.0;
    long rounds = 0;
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        const BenchSupport::AllocationScope scope;
        notified += BenchSupport::NanosecondsPerCall(kNksCallsPerRound, [&] {
            benchmark::DoNotOptimize(notifier.HandleVendorSpecific(kNksGet12, 4, &value));
        });
        allocations += scope.Elapsed().mCount;
        hand += BenchSupport::NanosecondsPerCall(kNksCallsPerRound, [&] {
            benchmark::DoNotOptimize(HandWrittenNksGet(kNksGet12, 4, &value));
        });
        benchmark::ClobberMemory();
        ++rounds;
    }
    state.counters["notifier_ns"] = notified / static_cast<double>(rounds);
    state.counters["hand_ns"] = hand / static_cast<double>(rounds);
    state.counters["ratio"] = notified / hand;
    state.counters["allocs_per_call"] = static_cast<double>(allocations) / (static_cast<double>(rounds) * kNksCallsPerRound);
}
BENCHMARK(BM_NksGetOfProperty12)->Unit(benchmark::kMicrosecond);
} // namespace
