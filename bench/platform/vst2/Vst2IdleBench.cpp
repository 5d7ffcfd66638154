// One idle call of a VST2 host with nothing due, over the registrations an open editor makes
// (the toolkit's descriptors and a 100 ms timer), against a bare zero-timeout poll of the same
// descriptors in the same run; with the idle call's allocations.
#include "../../BenchCallTiming.h"
#include "../../wrapperlib/BenchAllocationCounter.h"

#include "platform/vst2/Vst2RunLoop.h"

#include <benchmark/benchmark.h>

#include <poll.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <vector>

namespace
{
// The editor's usual registrations: the X connection, the toolkit's message pipe and its
// timer thread's pipe.
constexpr int kDescriptors = 3;
constexpr int kCallsPerRound = 1000;

class Handler : public Steinberg::Linux::IEventHandler, public Steinberg::Linux::ITimerHandler
{
public:
    void PLUGIN_API onFDIsSet(Steinberg::Linux::FileDescriptor) override {}
    void PLUGIN_API onTimer() override {}
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** object) override
    {
        *object = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
};

void BM_Vst2IdleWithNothingDue(benchmark::State& state)
{
    const bool registered = state.range(0) != 0;
    std::array<std::array<int, 2>, kDescriptors> pipes{};
    for (auto& ends : pipes)
        if (::pipe(ends.data()) != 0)
        {
            state.SkipWithError("no pipe");
            return;
        }
    Vst2::RunLoop loop;
    Handler handler;
    std::vector<pollfd> bare;
    if (registered)
    {
        for (const auto& ends : pipes)
        {
            loop.registerEventHandler(&handler, ends[0]);
            bare.push_back({ends[0], POLLIN, 0});
        }
        loop.registerTimer(&handler, 100);
    }

    double idle = 0.0;
    double poll = 0.0;
    long rounds = 0;
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        const BenchSupport::AllocationScope scope;
        idle += BenchSupport::NanosecondsPerCall(kCallsPerRound, [&] { loop.Idle(); });
        allocations += scope.Elapsed().mCount;
        poll += BenchSupport::NanosecondsPerCall(kCallsPerRound, [&] { benchmark::DoNotOptimize(::poll(bare.data(), bare.size(), 0)); });
        ++rounds;
    }
    for (auto& ends : pipes)
    {
        ::close(ends[0]);
        ::close(ends[1]);
    }
    state.counters["idle_ns"] = idle / static_cast<double>(rounds);
    state.counters["bare_poll_ns"] = poll / static_cast<double>(rounds);
    state.counters["ratio"] = registered ? idle / poll : 0.0;
    state.counters["allocs_per_idle"] = static_cast<double>(allocations) / (static_cast<double>(rounds) * kCallsPerRound);
}
// 0: no registration; 1: the editor's usual ones.
BENCHMARK(BM_Vst2IdleWithNothingDue)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
} // namespace
