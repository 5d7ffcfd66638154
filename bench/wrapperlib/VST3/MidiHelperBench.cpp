// The host's burst of 2080 MIDI controller helper changes on the message thread (JUCE's host
// calls setParamNormalized for each), 2000 of them learned onto parameters of the plug-in.

#include "BenchPlugin.h"

#include <benchmark/benchmark.h>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using namespace VexoBench;

void BM_HelperBurstOnTheMessageThread(benchmark::State& state)
{
    BenchPlugin plugin;
    if (!plugin.IsStarted())
    {
        state.SkipWithError("the plug-in did not start");
        return;
    }
    BaseController& controller = plugin.Get();
    const uint32_t first = controller.GetFirstMIDICCHelperVstIndex(0);
    for (int i = 0; i < kValues; ++i)
        controller.GetMidiLearn().SetMIDICCAssigned(controller.GetParamIdFromName(0, "Bench" + std::to_string(i)), i % 130, i / 130,
                                     false, false);
    double value = 0.25;
    for (auto _ : state)
    {
        for (uint32_t helper = 0; helper < 16 * 130; ++helper)
            controller.setParamNormalized(first + helper, value);
        value = value > 0.7 ? 0.25 : value + 0.125;
    }
    state.SetItemsProcessed(state.iterations() * 16 * 130);
}
BENCHMARK(BM_HelperBurstOnTheMessageThread)->Unit(benchmark::kMillisecond);
} // namespace
#endif
