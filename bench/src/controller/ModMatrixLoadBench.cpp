// The product's modulation matrix on a preset load, in the product's controller started on
// the product's description: the parameter writes of one load ("set_calls" in all,
// "amount_calls" to the engine matrix) and of one rebuild by the initializer alone, which
// the design puts at 490 resets plus one write per used pair.

#include "ProductPlugin.h"

#include "src/controller/ModMatrixInitializer.h"

#include "wrapperlib/src/VST3/Presets/PresetManager.h"

#include <benchmark/benchmark.h>

#include <string>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using VexoControllerBench::CountingController;
using VexoControllerBench::ProductPlugin;

constexpr int kCols = 10, kSources = 10, kDestinations = 49;

// A preset whose grid uses the first cells: one row per ten cells, each on its own
// destination.
JuceKelvoraLib::PresetData Grid(int usedCells)
{
    JuceKelvoraLib::PresetData preset;
    preset.mId.mName = "Matrix";
    preset.mId.mPack = "Bench";
    preset.mId.mInstrumentIndex = 51;
    for (int c = 0; c < kCols; ++c)
        preset.mValues["ModDestination" + std::to_string(c + 1)] = static_cast<float>(c + 1) / kDestinations;
    for (int cell = 0; cell < usedCells; ++cell)
    {
        preset.mValues["ModSource" + std::to_string(cell / kCols + 1)] =
            static_cast<float>(cell / kCols + 1) / kSources;
        preset.mValues["ModCell" + std::to_string(cell + 1)] = 0.75f;
    }
    return preset;
}

// The writes to the engine matrix's amounts are counted apart.
void CountAmounts(CountingController& controller)
{
    controller.mCountedFirst = controller.IdOf("ModAmount1");
    controller.mCountedCount = kSources * kDestinations;
}

void BM_PresetLoadWithMatrix(benchmark::State& state)
{
    ProductPlugin plugin;
    if (!plugin.mStarted)
    {
        state.SkipWithError("the plug-in did not start");
        return;
    }
    auto& presets = dynamic_cast<WrapperLib::PresetManager&>(*plugin.mController->GetPresetManager());
    const JuceKelvoraLib::PresetData grid = Grid(static_cast<int>(state.range(0)));
    long loads = 0;
    CountAmounts(*plugin.mController);
    plugin.mController->ResetCounts();
    for (auto _ : state)
    {
        JuceKelvoraLib::PresetData preset = grid;
        benchmark::DoNotOptimize(presets.Load(preset, 0));
        ++loads;
    }
    state.counters["set_calls"] = static_cast<double>(plugin.mController->mCalls) / static_cast<double>(loads);
    state.counters["amount_calls"] = static_cast<double>(plugin.mController->mCountedCalls) / static_cast<double>(loads);
}

void BM_InitializerRebuild(benchmark::State& state)
{
    ProductPlugin plugin;
    Vexo::ModMatrixInitializer* initializer = plugin.mStarted ? plugin.mController->FindAction<Vexo::ModMatrixInitializer>() : nullptr;
    if (initializer == nullptr)
    {
        state.SkipWithError("the plug-in did not start or has no initializer");
        return;
    }
    JuceKelvoraLib::PresetData preset = Grid(static_cast<int>(state.range(0)));
    dynamic_cast<WrapperLib::PresetManager&>(*plugin.mController->GetPresetManager()).Load(preset, 0);
    long rebuilds = 0;
    plugin.mController->ResetCounts();
    for (auto _ : state)
    {
        initializer->OnEditedPresetChanged();
        ++rebuilds;
    }
    state.counters["set_calls"] = static_cast<double>(plugin.mController->mCalls) / static_cast<double>(rebuilds);
}
} // namespace

BENCHMARK(BM_PresetLoadWithMatrix)->Arg(0)->Arg(10)->Arg(90)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_InitializerRebuild)->Arg(0)->Arg(10)->Arg(90)->Unit(benchmark::kMicrosecond);
#endif
