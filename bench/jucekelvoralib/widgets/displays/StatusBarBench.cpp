// The progress displays and the lamp against plain JUCE: a busy 300 x 20 "progressbar" paint
// against a juce::ProgressBar at -1 painted by the default look and feel; a "statusbar"
// following 100 progress changes (a new JUCE bar for each) against one kept juce::ProgressBar
// whose value changes 100 times; the lamp's paint against two fillEllipse calls by hand.
// Heap allocations counted per paint and per change.

#include "jucekelvoralib/src/Catalogue/BuiltInElements.h"
#include "../../../wrapperlib/BenchAllocationCounter.h"
#include "MeasurePaints.h"
#include "tests/jucekelvoralib/widgets/DisplayController.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/widgets/indicators/Led.h"
#include "jucekelvoralib/src/widgets/meters/StatusBarControlled.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <string>

namespace
{
namespace UI = JuceKelvoraLib::DeclarativeUI;
using DisplayTest::DisplayController;
using DisplayTest::SDisplayParam;

constexpr int kBarW = 300;
constexpr int kBarH = 20;
constexpr int kChangesPerRun = 100;
constexpr int kLampSide = 20;
// Same colours as the bg-color and fg-color in the XML of BM_LedPaint; the two must change
// together for the lamp comparison to stay like for like.
const juce::Colour kLampOff(0xFF202020u);
const juce::Colour kLampOn(0xFF40FF40u);

// Parameter 1 is the progress, 2 the status text, 3 the lamp.
class StatusBenchBuilder : public UI::UIBuilder
{
public:
    StatusBenchBuilder() : UIBuilder(nullptr, nullptr, nullptr, 0, &JuceKelvoraLib::Catalogue::BuiltInElements())
    {
        // The shared state holds a raw pointer back to this builder, so the builder must stay at
        // one address while widgets use it.
        mShared.mBuilder = this;
        // Turns a param name from the XML into an id. "Progress" has no case of its own: whatever
        // is neither "Status" nor "Lamp" gets 1, so a misspelt name binds to the progress.
        mShared.mGetParamId = [](const std::string&, const std::string& name, bool&) {
            return name == "Status" ? 2u : name == "Lamp" ? 3u : 1u;
        };
    }
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, UI::SmartComponent*,
                                                                    UI::IViewControlled*) override
    {
        // Indexing adds a blank entry for an id not in the map. Entries of a std::map do not move
        // when others are added, so references to them stay valid.
        return new DisplayController(id, mParams[id]);
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController*, uint32_t) override {}
    UI::SShared& Shared() { return mShared; }

    // The entries outlive each benchmark, so a value written by one is still there when the next
    // starts. The status bytes spell "Load" with a closing zero, the same text the plain JUCE bar
    // is given.
    std::map<uint32_t, SDisplayParam> mParams{{1, {"Progress", {}, 0.0f, "", {}, false, {}}},
                                              {2, {"Status", {}, 0.0f, "", {}, true, {'L', 'o', 'a', 'd', 0}}},
                                              {3, {"Lamp", {}, 0.0f, "", {}, false, {}}}};
};

struct SStatusGui
{
    // Declared before the builder so that JUCE is initialised before the builder is constructed.
    juce::ScopedJuceInitialiser_GUI mJuce;
    StatusBenchBuilder mBuilder;
};

// Kept to the end of the process, as JUCE's runtime must outlive every static.
SStatusGui& StatusGui()
{
    static SStatusGui* const gui = new SStatusGui;
    return *gui;
}

// The text is taken by value because the parser gets a writable pointer into it. That copy and the
// document both last until the return, so the nodes can be read by the factory and the attribute
// pass. The widget is put in no window; callers paint it directly.
std::unique_ptr<UI::SmartComponent> BuildStatusWidget(std::string text,
                                                      UI::SmartComponent* (*factory)(const XmlTools::Node*,
                                                                                     const std::string&, UI::SShared&),
                                                      int width, int height)
{
    XmlTools::Document document;
    document.parse<0>(text.data());
    std::unique_ptr<UI::SmartComponent> widget(factory(document.first_node(), "S", StatusGui().mBuilder.Shared()));
    UI::SmartComponent::GetSmartComponentAttribute(document.first_node(), *widget, StatusGui().mBuilder.Shared());
    widget->setBounds(0, 0, width, height);
    widget->UpdateAfterChildrenLoading();
    widget->setVisible(true);
    return widget;
}

void Notify(UI::SmartComponent& widget, uint32_t id)
{
    // The id is all that is passed, so the new value must be in mParams before the call. A widget
    // that is not an IViewControlled makes the reference cast throw std::bad_cast.
    dynamic_cast<UI::IViewControlled&>(widget).OnParamValueChanged(id);
}

using BenchSupport::MeasurePaints;

void BM_BusyProgressBarPaint(benchmark::State& state)
{
    auto bar = BuildStatusWidget(R"(<progressbar x="0" y="0" w="300" h="20" bg-color="FF303030"
                                      fg-color="FF4FC3F7" text-color="FFFFFFFF" fontsize="12">
                                      <multiple_params param="Progress"/><multiple_params param="Status"/>
                                    </progressbar>)",
                                 &JuceKelvoraLib::ProgressBar::Create, kBarW, kBarH);
    // A negative progress is JUCE's sign for a busy bar. It is stored first, then both parameters
    // are announced, all before the timed loop starts.
    StatusGui().mBuilder.mParams[1].mValue = -1.0f;
    Notify(*bar, 2);
    Notify(*bar, 1);
    MeasurePaints(state, kBarW, kBarH, [&](juce::Graphics& g) { bar->PaintBackground(g); });
}
BENCHMARK(BM_BusyProgressBarPaint);

void BM_JuceProgressBarBusyPaint(benchmark::State& state)
{
    // Called only for its side effect: JUCE must be initialised before the components below are
    // made.
    StatusGui();
    // The look and feel and the progress value are declared ahead of the bar, which refers to
    // both, so they are destroyed after it.
    juce::LookAndFeel_V4 look;
    double progress = -1.0;
    juce::ProgressBar bar(progress);
    bar.setLookAndFeel(&look);
    bar.setBounds(0, 0, kBarW, kBarH);
    bar.setTextToDisplay("Load");
    // The bar takes its value on its own timer; one tick by hand makes it busy. (The cast
    // reaches its private timer base, as a C-style cast may.)
    ((juce::Timer&)bar).timerCallback();
    // Its paint is public through the component it is.
    MeasurePaints(state, kBarW, kBarH, [&](juce::Graphics& g) { static_cast<juce::Component&>(bar).paint(g); });
    // Detaches the local look and feel while it still exists.
    bar.setLookAndFeel(nullptr);
}
BENCHMARK(BM_JuceProgressBarBusyPaint);

// Values within (0, 1): every one replaces the JUCE bar.
float ChangeValue(int k)
{
    // Runs from 0.005 at k = 0 to 0.005 + 0.0099 * 99 = 0.9851 at k = 99. Neighbouring values
    // differ, and so do the last of one run and the first of the next, so no change repeats the
    // value before it.
    return 0.005f + 0.0099f * static_cast<float>(k % kChangesPerRun);
}

void BM_StatusBarFollows100Changes(benchmark::State& state)
{
    auto bar = BuildStatusWidget(R"(<statusbar param="Progress" x="0" y="0" w="300" h="20" fg-color="FF4FC3F7"/>)",
                                 &JuceKelvoraLib::StatusBar::Create, kBarW, kBarH);
    SDisplayParam& progress = StatusGui().mBuilder.mParams[1];
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        // Spans all 100 changes, so the count and the measured time are both per run, not per
        // change.
        const BenchSupport::AllocationScope scope;
        for (int k = 0; k < kChangesPerRun; ++k)
        {
            progress.mValue = ChangeValue(k);
            Notify(*bar, 1);
        }
        allocations += scope.Elapsed().mCount;
    }
    // Divided by the changes here and by the iterations through kAvgIterations: 5000 allocations
    // over 10 iterations give 5000 / 100 / 10 = 5 per change.
    state.counters["allocs_per_change"] = benchmark::Counter(static_cast<double>(allocations) / kChangesPerRun,
                                                             benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StatusBarFollows100Changes);

void BM_KeptJuceProgressBar100Changes(benchmark::State& state)
{
    StatusGui();
    juce::Component parent;
    parent.setBounds(0, 0, kBarW, kBarH);
    double progress = 0.0;
    juce::ProgressBar bar(progress);
    bar.setColour(juce::ProgressBar::foregroundColourId, juce::Colour(0xFF4FC3F7u));
    // Leaves one pixel free at the top, bottom and right: 299 x 18 inside the 300 x 20 parent.
    bar.setBounds(0, 1, kBarW - 1, kBarH - 2);
    parent.addAndMakeVisible(bar);
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        const BenchSupport::AllocationScope scope;
        for (int k = 0; k < kChangesPerRun; ++k)
        {
            progress = static_cast<double>(ChangeValue(k));
            // The parent is in no window, so this costs the repaint request alone; no painting
            // follows.
            bar.repaint();
        }
        benchmark::DoNotOptimize(progress);
        allocations += scope.Elapsed().mCount;
    }
    state.counters["allocs_per_change"] = benchmark::Counter(static_cast<double>(allocations) / kChangesPerRun,
                                                             benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_KeptJuceProgressBar100Changes);

void BM_LedPaint(benchmark::State& state)
{
    // A lambda without captures converts to the plain function pointer BuildStatusWidget takes,
    // and its stated return type makes the result a SmartComponent pointer.
    auto led = BuildStatusWidget(R"(<led param="Lamp" x="0" y="0" w="20" h="20" bg-color="FF202020"
                                      fg-color="FF40FF40"/>)",
                                 [](const XmlTools::Node* node, const std::string& name, UI::SShared& shared)
                                     -> UI::SmartComponent* { return JuceKelvoraLib::Led::Create(node, name, shared); },
                                 kLampSide, kLampSide);
    // The same 0.6 that BM_TwoEllipsesByHand uses as its alpha.
    StatusGui().mBuilder.mParams[3].mValue = 0.6f;
    Notify(*led, 3);
    MeasurePaints(state, kLampSide, kLampSide, [&](juce::Graphics& g) { led->PaintBackground(g); });
}
BENCHMARK(BM_LedPaint);

void BM_TwoEllipsesByHand(benchmark::State& state)
{
    StatusGui();
    const float w = static_cast<float>(kLampSide);
    float value = 0.6f;
    MeasurePaints(state, kLampSide, kLampSide, [&](juce::Graphics& g) {
        // Makes the value opaque to the compiler, so the colour with its alpha is worked out on
        // each paint rather than folded into a constant.
        benchmark::DoNotOptimize(value);
        g.setColour(kLampOff);
        g.fillEllipse(0.0f, 0.0f, w, w);
        g.setColour(kLampOn.withAlpha(value));
        // With w = 20 the inner ellipse starts at 3 and is 14 across, so it ends at 17 and sits
        // centred in the outer one.
        g.fillEllipse(0.15f * w, 0.15f * w, 0.7f * w, 0.7f * w);
    });
}
BENCHMARK(BM_TwoEllipsesByHand);
} // namespace
