// The product's host state on its controller, every automatable parameter (macros included)
// at a random value: getState's capture, and setState's restore of a captured state. The
// benchmark thread is the message thread (the plug-in started the GUI runtime on it), so a
// restore is applied before setState returns. The restore's iterations also time a capture
// just before it, for "restore_over_capture" in the same run; "set_calls" counts the
// parameter writes of one restore, "mapping_calls" those the mapping manager makes itself
// (moving targets and macros), "later_calls" those of the work the restores left to the
// message loop, which runs after the timed loop.

#include "ProductPlugin.h"
// The tests' state stream in memory.
#include "../../../tests/wrapperlib/VST3/StateStreamFakes.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using Clock = std::chrono::steady_clock;
using StateFakes::MemoryStream;
using VexoControllerBench::Macros;
using VexoControllerBench::ProductPlugin;

constexpr unsigned kSeed = 51;

std::vector<Steinberg::Vst::ParamID> AutomatableIds(Steinberg::Vst::IEditController& controller)
{
    std::vector<Steinberg::Vst::ParamID> ids;
    for (Steinberg::int32 i = 0; i < controller.getParameterCount(); ++i)
    {
        Steinberg::Vst::ParameterInfo info{};
        controller.getParameterInfo(i, info);
        if ((info.flags & Steinberg::Vst::ParameterInfo::kCanAutomate) != 0)
            ids.push_back(info.id);
    }
    return ids;
}

// As a host writes them: floats widened.
void SetRandom(Steinberg::Vst::IEditController& controller, const std::vector<Steinberg::Vst::ParamID>& ids,
               std::mt19937& random)
{
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (const Steinberg::Vst::ParamID id : ids)
        controller.setParamNormalized(id, static_cast<double>(unit(random)));
}

std::string Capture(ProductPlugin& plugin)
{
    MemoryStream stream;
    return plugin.mController->getState(&stream) == Steinberg::kResultOk ? stream.Bytes() : std::string();
}

bool Started(ProductPlugin& plugin, benchmark::State& state)
{
    if (plugin.mStarted)
        return true;
    state.SkipWithError("the plug-in did not start (or its macros were never named)");
    return false;
}

double Seconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

void BM_GetState(benchmark::State& state)
{
    ProductPlugin plugin(Macros::kDefault);
    if (!Started(plugin, state))
        return;
    std::mt19937 random(kSeed);
    SetRandom(*plugin.mController, AutomatableIds(*plugin.mController), random);
    size_t bytes = 0;
    for (auto _ : state)
    {
        MemoryStream stream;
        if (plugin.mController->getState(&stream) != Steinberg::kResultOk)
        {
            state.SkipWithError("getState failed");
            break;
        }
        bytes = stream.Bytes().size();
        benchmark::DoNotOptimize(stream);
    }
    state.counters["state_bytes"] = static_cast<double>(bytes);
}

// macros: whether the default macros are mapped; changed: 0 restores the state the
// parameters hold already, 1 alternates between two random states, so that every value moves.
void BM_SetState(benchmark::State& state)
{
    const bool changed = state.range(1) != 0;
    ProductPlugin plugin(state.range(0) != 0 ? Macros::kDefault : Macros::kNone);
    if (!Started(plugin, state))
        return;
    VexoControllerBench::CountingController& controller = *plugin.mController;
    const std::vector<Steinberg::Vst::ParamID> ids = AutomatableIds(controller);
    std::mt19937 random(kSeed);
    std::string states[2];
    for (std::string& captured : states)
    {
        SetRandom(controller, ids, random);
        captured = Capture(plugin);
    }
    int next = changed ? 0 : 1;
    long restores = 0, calls = 0, mappingCalls = 0;
    double captureSeconds = 0.0, restoreSeconds = 0.0;
    for (auto _ : state)
    {
        const Clock::time_point captureStart = Clock::now();
        benchmark::DoNotOptimize(Capture(plugin));
        captureSeconds += Seconds(Clock::now() - captureStart);

        MemoryStream stream(states[next]);
        controller.ResetCounts();
        const Clock::time_point start = Clock::now();
        const Steinberg::tresult result = controller.setState(&stream);
        const double seconds = Seconds(Clock::now() - start);
        if (result != Steinberg::kResultOk || controller.GetHostState().IsPending())
        {
            state.SkipWithError("the state was not applied");
            break;
        }
        state.SetIterationTime(seconds);
        restoreSeconds += seconds;
        calls += controller.mCalls;
        mappingCalls += controller.mMappingCalls;
        ++restores;
        if (changed)
            next = 1 - next;
    }
    if (restores == 0)
        return;
    // What the restores posted in turn waited in the queue: it runs now, counted, not timed.
    controller.ResetCounts();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(100);
    const long laterCalls = controller.mCalls;
    const auto perRestore = [restores](double total) { return total / static_cast<double>(restores); };
    state.counters["set_calls"] = perRestore(static_cast<double>(calls));
    state.counters["mapping_calls"] = perRestore(static_cast<double>(mappingCalls));
    state.counters["later_calls"] = perRestore(static_cast<double>(laterCalls));
    state.counters["capture_us"] = perRestore(captureSeconds) * 1e6;
    state.counters["restore_over_capture"] = restoreSeconds / captureSeconds;
    state.counters["state_bytes"] = static_cast<double>(states[0].size());
}
} // namespace

BENCHMARK(BM_GetState)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetState)
    ->ArgNames({"macros", "changed"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(200);
#endif
