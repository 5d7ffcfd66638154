// The macro panel of the product's built editor: a refresh of its four rows (each bound anew,
// 4 x 10 parameters) against re-pointing 40 JUCE sliders at other values by hand in the same
// run, with the allocations of one refresh; and a turn of the edited macro with the panel
// open against the same turn with it hidden.

#include "ProductPlugin.h"

#include "../../BenchCallTiming.h"
#include "../../wrapperlib/BenchAllocationCounter.h"

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "src/controller/VexoUIBuilder.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/GUI/MacroContentPanel.h"
#include "wrapperlib/src/VST3/Parts/ControllerUIBuilderParts.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::DeclarativeUI::SmartComponent;
using VexoControllerBench::ProductPlugin;

constexpr int kPanelCallsPerRound = 20;
// One slider for each parameter the panel binds, so both sides of the ratio do the same number of
// bindings.
constexpr size_t kPanelSliders = 40;

// The product's editor built on a started plug-in with its default macros.
struct SMacroPanelEditor
{
    // The failures tested here end in mError instead of an exception, and mPanel may then be null:
    // a caller must look at mError before it uses the panel.
    SMacroPanelEditor() : mPlugin(VexoControllerBench::Macros::kDefault)
    {
        if (!mPlugin.mStarted)
        {
            mError = "the plug-in did not start";
            return;
        }
        // The plug-in's own bundle gets only the layout, actions and optional files from the
        // product's resources, so the images are added beside the layout before it is built.
        const std::filesystem::path resources = std::filesystem::path(mPlugin.mController->GetGUIXML()).parent_path();
        std::filesystem::copy(std::filesystem::path(VEXO_RESOURCES_DIR) / "images", resources / "images",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
        mRoot.setSize(900, 652);
        mBuilder = std::make_unique<Vexo::VexoUIBuilder>(WrapperLib::GetUIBuilderParts(*mPlugin.mController), 0, &mRoot);
        mBuilder->mOptions = WrapperLib::JucedUIBuilder::kStrictParamIdsOption;
        // The panel is looked up only after a successful build. A missing component and one of
        // another class both give null, hence the same error.
        if (!mBuilder->BuildUI(mPlugin.mController->GetGUIXML(), "", false))
            mError = "the product's layout did not build: " + mBuilder->GetLastError();
        else if ((mPanel = dynamic_cast<WrapperLib::MacroContentPanel*>(mBuilder->FindComponent("MacroContentPanel"))) ==
                 nullptr)
            mError = "no macro panel";
    }

    // The order of the members matters: JUCE is started before the plug-in and shut down after
    // everything else, and the builder, which was given the controller's parts and a pointer to
    // mRoot, is destroyed before both.
    juce::ScopedJuceInitialiser_GUI mGui;
    ProductPlugin mPlugin;
    WrapperLib::JucedViewComp mRoot{"root"};
    std::unique_ptr<Vexo::VexoUIBuilder> mBuilder;
    // Not owned: it points at a component found through the builder.
    WrapperLib::MacroContentPanel* mPanel = nullptr;
    std::string mError;
};

void BM_MacroPanelRefreshRows(benchmark::State& state)
{
    SMacroPanelEditor editor;
    if (!editor.mError.empty())
    {
        state.SkipWithError(editor.mError.c_str());
        return;
    }
    editor.mPanel->OpenComponent(std::string());
    // The baseline: 40 sliders, each pointed in turn at one of two sets of values.
    std::array<juce::Slider, kPanelSliders> sliders;
    std::array<juce::Value, 2 * kPanelSliders> values;
    // Slider i switches between values 2i and 2i + 1, which always differ: slider 4 gets 0.8 and
    // 0.9.
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<double>(i % 10) / 10.0;
    bool flip = false;
    double ours = 0.0;
    double byHand = 0.0;
    long rounds = 0;
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        const BenchSupport::AllocationScope scope;
        ours += BenchSupport::NanosecondsPerCall(kPanelCallsPerRound, [&] { editor.mPanel->RefreshRows(); });
        // Read before the sliders' turn, so that their allocations are not counted as the panel's.
        allocations += scope.Elapsed().mCount;
        byHand += BenchSupport::NanosecondsPerCall(kPanelCallsPerRound, [&] {
            // Flipped on every call because referTo does nothing when the value already refers to
            // the same source; each call therefore binds all 40 sliders anew.
            flip = !flip;
            for (size_t i = 0; i < kPanelSliders; ++i)
                sliders[i].getValueObject().referTo(values[2 * i + (flip ? 1 : 0)]);
        });
        ++rounds;
    }
    // The allocations are a sum over all calls, while the two times are already per call and are
    // divided by the rounds alone. Five rounds make 100 calls, so 1,000 allocations would be 10
    // per refresh.
    const double calls = static_cast<double>(rounds) * kPanelCallsPerRound;
    state.counters["allocs_per_refresh"] = static_cast<double>(allocations) / calls;
    state.counters["refresh_us"] = ours / static_cast<double>(rounds) / 1000.0;
    state.counters["by_hand_us"] = byHand / static_cast<double>(rounds) / 1000.0;
    state.counters["ratio"] = ours / byHand;
}
// The time reported by the library covers both sides of a round, 20 calls each; the counters hold
// the separate figures.
BENCHMARK(BM_MacroPanelRefreshRows)->Unit(benchmark::kMillisecond);

void BM_MacroTurnWithThePanelOpenAndHidden(benchmark::State& state)
{
    SMacroPanelEditor editor;
    if (!editor.mError.empty())
    {
        state.SkipWithError(editor.mError.c_str());
        return;
    }
    const uint32_t macro = editor.mPlugin.mController->IdOf("Macro 1");
    float value = 0.0f;
    const auto turn = [&] {
        // Goes 0.9, 0.1, 0.9 and so on, so that every call is a real change. A half has an even
        // number of calls, so each one starts with a move to 0.9.
        value = value > 0.5f ? 0.1f : 0.9f;
        editor.mPlugin.mController->SetParamValue(WrapperLib::kSourceProgrammatic, macro, value);
    };
    double open = 0.0;
    double hidden = 0.0;
    long rounds = 0;
    for (auto _ : state)
    {
        // Opening and closing stay outside the timed calls; only the turns enter the two sums.
        editor.mPanel->OpenComponent(std::string());
        open += BenchSupport::NanosecondsPerCall(kPanelCallsPerRound, turn);
        editor.mPanel->CloseComponent(std::string());
        hidden += BenchSupport::NanosecondsPerCall(kPanelCallsPerRound, turn);
        ++rounds;
    }
    state.counters["open_us"] = open / static_cast<double>(rounds) / 1000.0;
    state.counters["hidden_us"] = hidden / static_cast<double>(rounds) / 1000.0;
    state.counters["ratio"] = open / hidden;
}
BENCHMARK(BM_MacroTurnWithThePanelOpenAndHidden)->Unit(benchmark::kMillisecond);
} // namespace
#endif
