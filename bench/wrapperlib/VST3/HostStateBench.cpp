// The host state of a preset with 2000 values: getState writes it, setState reads it back and
// leaves its application to the message thread. The benchmark thread is that thread (the
// plug-in started the GUI runtime on it), so setState is called from a host thread of its own,
// as it would be, and the application is awaited by pumping the message loop here.
// "state_bytes" is the size of the state; "peak_rss_*_kb" the process's peak memory.

#include "BenchPlugin.h"
// The tests' state stream in memory.
#include "../../../tests/wrapperlib/VST3/StateStreamFakes.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using namespace VexoBench;
using Clock = std::chrono::steady_clock;
using StateFakes::MemoryStream;

long PeakRssKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

bool Started(BenchPlugin& plugin, benchmark::State& state)
{
    if (plugin.IsStarted() && plugin.Presets().GetPresetParamWrapper() != nullptr)
        return true;
    state.SkipWithError("the plug-in did not start");
    return false;
}

std::string CaptureState(BenchPlugin& plugin)
{
    MemoryStream stream;
    return plugin.GetState(stream) == Steinberg::kResultOk ? stream.Bytes() : std::string();
}

// Two states whose 2000 values differ, so that every application changes them all.
bool MakeStates(BenchPlugin& plugin, std::string (&states)[2])
{
    JuceKelvoraLib::PresetData preset = plugin.Presets().CaptureEditedPreset();
    preset.mId.mName = "Bench";
    preset.mId.mPack = "Bench";
    for (int i = 0; i < 2; ++i)
    {
        for (auto& [name, value] : preset.mValues)
            if (name.find("Bench") != std::string::npos)
                value = i == 0 ? 0.25f : 0.75f;
        JuceKelvoraLib::PresetData loaded = preset;
        if (!plugin.Presets().Load(loaded, 0))
            return false;
        states[i] = CaptureState(plugin);
        if (states[i].empty())
            return false;
    }
    return true;
}

// Pumps the message loop until the received state was applied; false when it never was.
bool AwaitApplied(BenchPlugin& plugin)
{
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (plugin.IsStatePending() && Clock::now() < deadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(0);
    return !plugin.IsStatePending();
}

void BM_GetState2000(benchmark::State& state)
{
    const long peakBefore = PeakRssKilobytes();
    BenchPlugin plugin;
    if (!Started(plugin, state))
        return;
    size_t bytes = 0;
    int written = 0;
    for (auto _ : state)
    {
        MemoryStream stream;
        written += plugin.GetState(stream) == Steinberg::kResultOk ? 1 : 0;
        bytes = stream.Bytes().size();
        benchmark::DoNotOptimize(stream);
    }
    state.counters["state_bytes"] = static_cast<double>(bytes);
    state.counters["written"] = written;
    state.counters["peak_rss_before_kb"] = static_cast<double>(peakBefore);
    state.counters["peak_rss_after_kb"] = static_cast<double>(PeakRssKilobytes());
    state.SetItemsProcessed(state.iterations() * kValues);
}

// applied = false: setState alone; true: setState until the message thread has applied it.
void BM_SetState2000(benchmark::State& state)
{
    const bool untilApplied = state.range(0) != 0;
    const long peakBefore = PeakRssKilobytes();
    BenchPlugin plugin;
    if (!Started(plugin, state))
        return;
    std::string states[2];
    if (!MakeStates(plugin, states))
    {
        state.SkipWithError("the states could not be made");
        return;
    }
    int next = 0;
    int accepted = 0;
    for (auto _ : state)
    {
        MemoryStream stream(states[next]);
        next = 1 - next;
        Steinberg::tresult result = Steinberg::kResultFalse;
        Clock::time_point start;
        Clock::time_point returned;
        std::thread host([&] {
            start = Clock::now();
            result = plugin.SetState(stream);
            returned = Clock::now();
        });
        host.join();
        if (result != Steinberg::kResultOk || !AwaitApplied(plugin))
        {
            state.SkipWithError("the state was not applied");
            break;
        }
        const Clock::time_point end = untilApplied ? Clock::now() : returned;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        ++accepted;
        // What the application posted in turn (slot refreshes) is not part of the next one.
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    }
    state.counters["state_bytes"] = static_cast<double>(states[0].size());
    state.counters["applied"] = accepted;
    state.counters["peak_rss_before_kb"] = static_cast<double>(peakBefore);
    state.counters["peak_rss_after_kb"] = static_cast<double>(PeakRssKilobytes());
    state.SetItemsProcessed(state.iterations() * kValues);
}
} // namespace

BENCHMARK(BM_GetState2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetState2000)->ArgName("applied")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(20);
#endif
