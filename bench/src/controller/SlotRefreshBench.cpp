// The one-shot refresh key-light VST2 hosts get 500 ms after an editor creation: slot 0's
// parameters announced again with the product's editor open (its widgets listening), as a
// ratio to the same announcement before the editor was built, in the same run.

#include "ProductPlugin.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "pluginterfaces/gui/iplugview.h"

#include <chrono>
#include <filesystem>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using VexoControllerBench::ProductPlugin;

constexpr int kClosedCalls = 200;

double MicrosecondsOf(WrapperLib::BaseController& controller)
{
    const auto start = std::chrono::steady_clock::now();
    controller.NotifySlotParameters(0, WrapperLib::kSourceProgrammatic);
    const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count();
}

void BM_SlotRefreshWithTheEditorOpen(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    ProductPlugin open;
    if (!open.mStarted)
    {
        state.SkipWithError("the plug-in did not start");
        return;
    }
    // One instance at a time: first without its editor, then with it.
    double without = 0.0;
    for (int i = 0; i < kClosedCalls; ++i)
        without += MicrosecondsOf(*open.mController);
    without /= kClosedCalls;
    const std::filesystem::path resources = std::filesystem::path(open.mController->GetGUIXML()).parent_path();
    std::filesystem::copy(std::filesystem::path(VEXO_RESOURCES_DIR) / "images", resources / "images",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
    Steinberg::IPlugView* view = open.mController->createView(Steinberg::Vst::ViewType::kEditor);
    if (view == nullptr)
    {
        state.SkipWithError("the product's editor did not build");
        return;
    }

    double withEditor = 0.0;
    long rounds = 0;
    for (auto _ : state)
    {
        withEditor += MicrosecondsOf(*open.mController);
        ++rounds;
    }
    view->release();
    withEditor /= static_cast<double>(rounds);
    state.counters["open_us"] = withEditor;
    state.counters["closed_us"] = without;
    state.counters["ratio"] = withEditor / without;
}
BENCHMARK(BM_SlotRefreshWithTheEditorOpen)->Unit(benchmark::kMicrosecond);
} // namespace
#endif
