// The hardware keyboard's browse encoder on the product's controller: a burst of 1,000
// "Browse Preset" changes from a learned control (source 5), from SetParamValue to the
// display's text, against 1,000 steps of the browser's own StepSelection timed in the same
// iterations ("burst_over_steps"). And the host's 2,080 MIDI-mapping questions with the
// question's info line disabled, against the loop that computes the helper ids
// ("questions_over_loop"). The benchmark thread is the message thread.

#include "ProductPlugin.h"

#include "wrapperlib/src/VST3/Parts/HardwarePresetBrowserController.h"

#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserModel.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <chrono>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace HardwareBrowsingBench
{
using Clock = std::chrono::steady_clock;
using VexoControllerBench::ProductPlugin;

constexpr int kBurst = 1000;
// About 0.512, just above the middle of the 0..1 range.
constexpr float kOneStepDown = 65.0f / 127.0f;

double Seconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

// The product's browser once the start's update listed the factory presets; null after ten
// seconds.
WrapperLib::HardwarePresetBrowserController* ListedBrowser(ProductPlugin& plugin)
{
    // The cast gives null when the product's browser is of another class; the loop is then skipped
    // and null is returned at once, without the wait.
    auto* browser = dynamic_cast<WrapperLib::HardwarePresetBrowserController*>(
        &plugin.mController->GetPresetManager()->GetPresetBrowserController());
    for (int round = 0; browser != nullptr && round < 1000; ++round)
    {
        browser->PrepareForReading();
        // A single entry does not count as listed, so the wait goes on until there are at least
        // two.
        if (browser->GetModel().mEntries.size() > 1)
            return browser;
        // This thread is the message thread, so the listing's posted work can only run while the
        // loop is pumped here; a plain sleep would hold it up. 1,000 rounds of 10 ms make the ten
        // seconds.
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    }
    return nullptr;
}

void BM_BrowsePresetBurst(benchmark::State& state)
{
    // The second argument puts the factory presets in the bundle, so that there is a list to
    // browse. Without default macros the constructor does not wait for their titles.
    ProductPlugin plugin(VexoControllerBench::Macros::kNone, true);
    WrapperLib::HardwarePresetBrowserController* browser = plugin.mStarted ? ListedBrowser(plugin) : nullptr;
    if (browser == nullptr)
    {
        state.SkipWithError("the plug-in did not start or its browser listed no presets");
        return;
    }
    // IdOf returns 0 for a name it does not find, so this text must match the parameter's name
    // exactly.
    const uint32_t encoder = plugin.mController->IdOf("Browse Preset");
    double burstSeconds = 0.0;
    double stepSeconds = 0.0;
    for (auto _ : state)
    {
        // Both halves are timed in each iteration, so a slow spell of the machine weighs on both
        // and the ratio stays comparable. Nothing resets the selection between the halves or
        // between iterations.
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kBurst; ++i)
            plugin.mController->SetParamValue(5, encoder, kOneStepDown);
        const Clock::time_point middle = Clock::now();
        for (int i = 0; i < kBurst; ++i)
            benchmark::DoNotOptimize(browser->StepSelection(1));
        const Clock::time_point end = Clock::now();
        burstSeconds += Seconds(middle - start);
        stepSeconds += Seconds(end - middle);
        // Only the burst is the benchmark's reported time; the steps show up in the counters
        // alone.
        state.SetIterationTime(Seconds(middle - start));
    }
    const double iterations = static_cast<double>(state.iterations());
    // Milliseconds for a whole burst: 0.5 s over 100 iterations gives 5 ms, which is 5
    // microseconds per change.
    state.counters["burst_ms"] = burstSeconds / iterations * 1e3;
    state.counters["steps_ms"] = stepSeconds / iterations * 1e3;
    state.counters["burst_over_steps"] = burstSeconds / stepSeconds;
}
BENCHMARK(BM_BrowsePresetBurst)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MidiControllerAssignmentOfEveryKey(benchmark::State& state)
{
    ProductPlugin plugin;
    if (!plugin.mStarted)
    {
        state.SkipWithError("the plug-in did not start");
        return;
    }
    WrapperLib::BaseController& controller = *plugin.mController;
    const uint32_t first = controller.GetFirstMIDICCHelperVstIndex(0);
    double askSeconds = 0.0;
    double loopSeconds = 0.0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        // 130 numbers per channel: the 128 MIDI controllers, then VST3's aftertouch (128) and
        // pitch bend (129).
        for (Steinberg::int16 channel = 0; channel < 16; ++channel)
            for (Steinberg::int16 number = 0; number < 130; ++number)
            {
                Steinberg::Vst::ParamID id = 0;
                benchmark::DoNotOptimize(controller.getMidiControllerAssignment(0, channel, number, id));
                benchmark::DoNotOptimize(id);
            }
        const Clock::time_point middle = Clock::now();
        for (uint32_t channel = 0; channel < 16; ++channel)
            for (uint32_t number = 0; number < 130; ++number)
            {
                // The ids lie in one run, channel by channel: channel 2, number 5 is first + 265,
                // and the last is first + 2,079.
                uint32_t id = first + channel * 130 + number;
                // Without this the compiler could drop the whole loop, and the ratio's divisor
                // would mean nothing.
                benchmark::DoNotOptimize(id);
            }
        const Clock::time_point end = Clock::now();
        askSeconds += Seconds(middle - start);
        loopSeconds += Seconds(end - middle);
        state.SetIterationTime(Seconds(middle - start));
    }
    state.SetItemsProcessed(state.iterations() * 16 * 130);
    state.counters["loop_us"] = loopSeconds / static_cast<double>(state.iterations()) * 1e6;
    state.counters["questions_over_loop"] = askSeconds / loopSeconds;
}
BENCHMARK(BM_MidiControllerAssignmentOfEveryKey)->UseManualTime()->Unit(benchmark::kMicrosecond);
} // namespace HardwareBrowsingBench
#endif
