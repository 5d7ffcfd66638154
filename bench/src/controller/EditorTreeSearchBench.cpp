// A search that misses ("Toolbar_MiniView", which the product's layout leaves out) over the
// product's built editor tree: the smart component's recursive FindChild against a walk over
// JUCE's children written by hand, timed in the same run, with the allocations of one call.

#include "ProductPlugin.h"

#include "../../BenchCallTiming.h"
#include "../../wrapperlib/BenchAllocationCounter.h"

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "src/controller/VexoUIBuilder.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/VST3/Parts/ControllerUIBuilderParts.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::DeclarativeUI::SmartComponent;
using VexoControllerBench::ProductPlugin;

constexpr int kCallsPerRound = 200;
const char* const kMissing = "Toolbar_MiniView";

// Depth first, testing each child before its descendants; the parent passed in is not tested
// itself. A name that is absent makes it visit the whole tree, which is the case measured here.
const juce::Component* WalkByHand(const juce::Component& parent, const char* name)
{
    for (const juce::Component* child : parent.getChildren())
    {
        if (child->getName() == name)
            return child;
        if (const juce::Component* found = WalkByHand(*child, name))
            return found;
    }
    return nullptr;
}

void BM_FindChildMissOnTheProductsEditor(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    ProductPlugin plugin;
    if (!plugin.mStarted)
    {
        state.SkipWithError("the plug-in did not start");
        return;
    }
    const std::filesystem::path resources = std::filesystem::path(plugin.mController->GetGUIXML()).parent_path();
    // The images go beside the layout file before the build. skip_existing lets the copy run again
    // over a folder that already has them, where the default would report an error.
    std::filesystem::copy(std::filesystem::path(VEXO_RESOURCES_DIR) / "images", resources / "images",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
    // Declared before the builder, which is given its address, so that the root outlives it.
    SmartComponent root("root");
    root.setSize(900, 540);
    Vexo::VexoUIBuilder builder(WrapperLib::GetUIBuilderParts(*plugin.mController), 0, &root);
    builder.mOptions = WrapperLib::JucedUIBuilder::kStrictParamIdsOption;
    if (!builder.BuildUI(plugin.mController->GetGUIXML(), "", false))
    {
        state.SkipWithError(("the product's layout did not build: " + builder.GetLastError()).c_str());
        return;
    }

    // Made once: the name is too long for the string's own buffer.
    const std::string missing = kMissing;
    // These add up one per-call average per round, which is why they are later divided by the
    // rounds and not by the calls.
    double ours = 0.0;
    double byHand = 0.0;
    long rounds = 0;
    uint64_t ourAllocations = 0;
    for (auto _ : state)
    {
        // Opened anew each round and read before the hand-written walk starts, so that only
        // FindChild's allocations are counted.
        const BenchSupport::AllocationScope allocations;
        ours += BenchSupport::NanosecondsPerCall(kCallsPerRound, [&] { benchmark::DoNotOptimize(root.FindChild(missing, true)); });
        ourAllocations += allocations.Elapsed().mCount;
        byHand += BenchSupport::NanosecondsPerCall(kCallsPerRound, [&] { benchmark::DoNotOptimize(WalkByHand(root, kMissing)); });
        ++rounds;
    }
    // Allocations are counted over whole rounds, so they need the number of calls: 10 rounds of
    // 200 make 2,000, and 4,000 allocations would show as 2 per call.
    const double calls = static_cast<double>(rounds) * kCallsPerRound;
    state.counters["allocs_per_call"] = static_cast<double>(ourAllocations) / calls;
    state.counters["find_child_ns"] = ours / static_cast<double>(rounds);
    state.counters["by_hand_ns"] = byHand / static_cast<double>(rounds);
    // Both sums cover the same rounds, so the division by rounds cancels out. A value above 1
    // means FindChild took longer than the walk.
    state.counters["ratio"] = ours / byHand;
}
BENCHMARK(BM_FindChildMissOnTheProductsEditor)->Unit(benchmark::kMicrosecond);
} // namespace
#endif
