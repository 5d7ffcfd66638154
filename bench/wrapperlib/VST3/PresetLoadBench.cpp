// A preset of 2000 values loaded into the real plug-in and captured back. A load waits for
// the plug-in's audio thread to leave the slot: "wait_us" is the load of a preset without
// values, i.e. mostly that wait, so the difference is the cost of the values themselves.
// And a factory preset of the product loaded whole, against its values set by hand through
// the host's setParamNormalized in the same run: "ratio" in the message thread's CPU time, as
// the load's wait for the audio thread sleeps ("load_us" is the wall time, wait included).

#include "BenchPlugin.h"
#include "../BenchAllocationCounter.h"

#include <benchmark/benchmark.h>

#include "jucekelvoralib/src/Preset/Files/PresetFile.h"

#include <time.h>

#include <chrono>
#include <cstdint>
#include <utility>
#include <vector>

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

// The product's own description, without the extra values of the other benchmarks.
void ProductDescriptionOnly(const fs::path& resources)
{
    fs::copy_file(fs::path(VEXO_TEST_INSTALLATION_DIR) / "Vexo V.xml", resources / "Vexo V.xml",
                  fs::copy_options::overwrite_existing);
}

double MicrosecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// The calling thread's CPU time.
double ThreadCpuMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

void BM_LoadFactoryPresetAgainstSettingByHand(benchmark::State& state)
{
    BenchPlugin plugin(ProductDescriptionOnly);
    JuceKelvoraLib::PresetData factory;
    const std::string path = std::string(VEXO_RESOURCES_DIR) + "/presets/Vexo V/Factory/Basics/Saw Lead";
    if (!plugin.IsStarted() || !JuceKelvoraLib::ReadPresetFile(path, factory, false, false, false))
    {
        state.SkipWithError("the plug-in did not start or the preset could not be read");
        return;
    }
    // Every host parameter as the load leaves it, set by id as a host would, one by one.
    {
        JuceKelvoraLib::PresetData preset = factory;
        plugin.Presets().Load(preset, 0);
    }
    std::vector<std::pair<Steinberg::Vst::ParamID, double>> byHand;
    const uint32_t hostCount = plugin.GetController().GetDescProxy().GetVstParamCount(0);
    for (Steinberg::Vst::ParamID id = 0; id < hostCount; ++id)
        byHand.emplace_back(id, plugin.GetController().getParamNormalized(id));
    JuceKelvoraLib::PresetData empty = factory;
    empty.mValues.clear();
    double waits = 0.0;
    for (int i = 0; i < 5; ++i)
    {
        JuceKelvoraLib::PresetData preset = empty;
        const auto start = std::chrono::steady_clock::now();
        plugin.Presets().Load(preset, 0);
        waits += MicrosecondsSince(start);
    }
    double loads = 0.0;
    double loadsCpu = 0.0;
    double handsCpu = 0.0;
    int loaded = 0;
    for (auto _ : state)
    {
        JuceKelvoraLib::PresetData preset = factory;
        const auto start = std::chrono::steady_clock::now();
        double cpu = ThreadCpuMicroseconds();
        loaded += plugin.Presets().Load(preset, 0) ? 1 : 0;
        loadsCpu += ThreadCpuMicroseconds() - cpu;
        loads += MicrosecondsSince(start);
        cpu = ThreadCpuMicroseconds();
        for (const auto& [id, value] : byHand)
            plugin.GetController().setParamNormalized(id, value);
        handsCpu += ThreadCpuMicroseconds() - cpu;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["preset_values"] = static_cast<double>(factory.mValues.size());
    state.counters["host_params"] = static_cast<double>(byHand.size());
    state.counters["load_us"] = loads / iterations;
    state.counters["wait_us"] = waits / 5.0;
    state.counters["load_cpu_us"] = loadsCpu / iterations;
    state.counters["by_hand_cpu_us"] = handsCpu / iterations;
    state.counters["ratio"] = handsCpu > 0.0 ? loadsCpu / handsCpu : 0.0;
    state.counters["loaded"] = loaded;
}

// The notes-off pulses that end every load: four sends by name to the main slot's processor,
// which allocate nothing.
void BM_NotesOffPulses(benchmark::State& state)
{
    BenchPlugin plugin(ProductDescriptionOnly);
    if (!plugin.IsStarted())
    {
        state.SkipWithError("the plug-in did not start");
        return;
    }
    BaseController& controller = plugin.GetController();
    controller.LockProcessorSlots(true, 0);
    controller.PulseNotesOff(0);
    const BenchSupport::AllocationScope allocations;
    for (auto _ : state)
        controller.PulseNotesOff(0);
    const double count = static_cast<double>(allocations.Elapsed().mCount);
    controller.LockProcessorSlots(false, 0);
    state.counters["allocations_per_pulse"] = count / static_cast<double>(state.iterations());
}
} // namespace

BENCHMARK(BM_LoadFactoryPresetAgainstSettingByHand)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_NotesOffPulses)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CapturePreset2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadPreset2000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
#endif
