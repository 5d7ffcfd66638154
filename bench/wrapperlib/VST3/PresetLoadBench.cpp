// A preset of 2000 values loaded into the real plug-in and captured back. A load waits for
// the plug-in's audio thread to leave the slot: "wait_us" is the load of a preset without
// values, i.e. mostly that wait, so the difference is the cost of the values themselves.

#include "BenchPlugin.h"

#include <benchmark/benchmark.h>

#include <chrono>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using namespace VexoBench;

void BM_CapturePreset2000(benchmark::State& state)
{
    BenchPlugin plugin;
    if (!plugin.IsStarted() || plugin.Presets().GetPresetParamWrapper() == nullptr)
    {
        state.SkipWithError("the plug-in did not start");
        return;
    }
    size_t captured = 0;
    for (auto _ : state)
    {
        JuceKelvoraLib::PresetData preset = plugin.Presets().CaptureEditedPreset();
        captured = preset.mValues.size();
        benchmark::DoNotOptimize(preset);
    }
    state.counters["values"] = static_cast<double>(captured);
    state.SetItemsProcessed(state.iterations() * kValues);
}

void BM_LoadPreset2000(benchmark::State& state)
{
    BenchPlugin plugin;
    if (!plugin.IsStarted() || plugin.Presets().GetPresetParamWrapper() == nullptr)
    {
        state.SkipWithError("the plug-in did not start");
        return;
    }
    JuceKelvoraLib::PresetData full = plugin.Presets().CaptureEditedPreset();
    full.mId.mName = "Bench";
    full.mId.mPack = "Bench";
    JuceKelvoraLib::PresetData empty = full;
    empty.mValues.clear();
    auto timeLoad = [&](JuceKelvoraLib::PresetData preset) {
        const auto start = std::chrono::steady_clock::now();
        plugin.Presets().Load(preset, 0);
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    };
    double waits = 0.0;
    for (int i = 0; i < 5; ++i)
        waits += timeLoad(empty);
    int loaded = 0;
    for (auto _ : state)
    {
        JuceKelvoraLib::PresetData preset = full;
        loaded += plugin.Presets().Load(preset, 0) ? 1 : 0;
    }
    state.counters["wait_us"] = waits / 5.0;
    state.counters["loaded"] = loaded;
    state.SetItemsProcessed(state.iterations() * kValues);
}
} // namespace

BENCHMARK(BM_CapturePreset2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadPreset2000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
#endif
