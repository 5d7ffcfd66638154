// One "SetActive" switch of a 20-tab group against 20 hand-written toggle and visibility
// calls on plain JUCE components, and one tick of a slide between two pages against two
// plain setBounds calls; heap allocations per switch and per tick.

#include "bench/jucekelvoralib/widgets/StubControllerGenerator.h"
#include "bench/wrapperlib/BenchAllocationCounter.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/actions/layout/SlidingTabbedGroupControlled.h"
#include "jucekelvoralib/src/actions/layout/TabbedGroup.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace JuceKelvoraLib;
using namespace JuceKelvoraLib::DeclarativeUI;

// Has no common factor with the step of 7 used in the loops, so the switches visit all 20 tabs
// before they repeat: 7, 14, 1, 8, 15 and so on.
constexpr int kTabs = 20;

// The scope is read here, so anything allocated between the end of the loop and this call would be
// counted as well.
void ReportAllocations(benchmark::State& state, const BenchSupport::AllocationScope& allocations, const char* what)
{
    state.counters[std::string("allocs/") + what] =
        static_cast<double>(allocations.Elapsed().mCount) / static_cast<double>(state.iterations());
}

// "SetActive" through the group's slot, a different tab each time.
void RunSwitches(benchmark::State& state, TabbedGroup& group)
{
    // The slot is looked up by name and cast once, outside the measured part, so a switch costs
    // the call and not the lookup. The cast throws if the entry holds another type of slot.
    SignalSlotEntry entry;
    group.GetSlot("SetActive", entry);
    const auto setActive = boost::any_cast<SlotOf<e_void_int>>(entry.object);
    int index = 0;
    // Puts the group on a known tab before counting begins, so the first measured switch is a real
    // change from 0 to 7.
    setActive(0);
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        index = (index + 7) % kTabs;
        setActive(index);
    }
    ReportAllocations(state, allocations, "switch");
}

// The buttons and pages of a group, children of one parent.
struct STabs
{
    // Declared before the buttons and pages so that it is destroyed after them.
    SmartComponent mParent{"parent"};
    std::vector<std::unique_ptr<Button>> mButtons;
    std::vector<std::unique_ptr<SmartComponent>> mPages;

    // Buttons stand side by side, 10 pixels each, so 20 of them use 200 of the 300 pixels below
    // the pages. All pages share the same bounds, which makes a switch a matter of visibility and
    // not of layout.
    explicit STabs(int count)
    {
        mParent.setSize(300, 140);
        for (int i = 0; i < count; ++i)
        {
            mButtons.push_back(std::make_unique<Button>("B" + std::to_string(i), true));
            mButtons.back()->setBounds(i * 10, 110, 10, 20);
            mParent.addAndMakeVisible(*mButtons.back());
            mPages.push_back(std::make_unique<SmartComponent>("P" + std::to_string(i)));
            mPages.back()->setBounds(0, 0, 300, 100);
            mParent.addAndMakeVisible(*mPages.back());
        }
    }
};

void BM_TabbedGroupSwitch20Tabs(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    STabs tabs(kTabs);
    // Given raw pointers to the buttons and pages, so it is declared after their owner and
    // destroyed before it.
    TabbedGroup group("G");
    for (int i = 0; i < kTabs; ++i)
        group.AddConnection(tabs.mButtons[static_cast<size_t>(i)].get(), tabs.mPages[static_cast<size_t>(i)].get(),
                            nullptr);
    int switches = 0;
    SignalSlotEntry signal;
    group.GetSignal("SwitchVisible", signal);
    // The entry holds a pointer to the group's signal, so this connects to the signal itself. The
    // listener makes the switch pay for a real call, and its counter is read after the loop.
    boost::any_cast<SignalOf<e_void_int>*>(signal.object)->connect([&](int) { ++switches; });
    RunSwitches(state, group);
    benchmark::DoNotOptimize(switches);
}
BENCHMARK(BM_TabbedGroupSwitch20Tabs);

// The group's own share: the same switch over 20 tabs without buttons or pages, its signals
// connected.
void BM_TabbedGroupSwitchSignalsOnly(benchmark::State& state)
{
    // No JUCE initialiser is needed, as no component is created: every connection is made with
    // null pointers.
    TabbedGroup group("G");
    for (int i = 0; i < kTabs; ++i)
        group.AddConnection(nullptr, nullptr, nullptr);
    int switches = 0;
    // Both signals raise the same counter, so it is a total of emissions and not a number of
    // switches.
    for (const char* name : {"SwitchVisible", "ChangeFinishedForComponent"})
    {
        SignalSlotEntry signal;
        group.GetSignal(name, signal);
        boost::any_cast<SignalOf<e_void_int>*>(signal.object)->connect([&](int) { ++switches; });
    }
    RunSwitches(state, group);
    benchmark::DoNotOptimize(switches);
}
BENCHMARK(BM_TabbedGroupSwitchSignalsOnly);

void BM_PlainToggleAndVisibility20Tabs(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::Component parent;
    parent.setSize(300, 140);
    std::vector<std::unique_ptr<juce::ToggleButton>> buttons;
    std::vector<std::unique_ptr<juce::Component>> pages;
    for (int i = 0; i < kTabs; ++i)
    {
        // Same sizes and positions as the group's buttons and pages, but built from plain JUCE
        // classes.
        buttons.push_back(std::make_unique<juce::ToggleButton>("B" + juce::String(i)));
        buttons.back()->setBounds(i * 10, 110, 10, 20);
        parent.addAndMakeVisible(*buttons.back());
        pages.push_back(std::make_unique<juce::Component>("P" + juce::String(i)));
        pages.back()->setBounds(0, 0, 300, 100);
        parent.addAndMakeVisible(*pages.back());
    }
    int index = 0;
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        index = (index + 7) % kTabs;
        // Writes all 20 pairs, though only two of them change. Going from 0 to 7 turns tab 0 off
        // and tab 7 on, and the other 18 are given the state they already have. No notification is
        // sent, so listeners add no cost.
        for (int i = 0; i < kTabs; ++i)
        {
            buttons[static_cast<size_t>(i)]->setToggleState(i == index, juce::dontSendNotification);
            pages[static_cast<size_t>(i)]->setVisible(i == index);
        }
    }
    ReportAllocations(state, allocations, "switch");
}
BENCHMARK(BM_PlainToggleAndVisibility20Tabs);

// Makes each parameter a choice between two items, one for each of the two pages.
class TwoItemGenerator : public BenchSupport::StubControllerGenerator
{
public:
    IParameterController* CreateParameterController(uint32_t id, SmartComponent*, IViewControlled*) override
    {
        return new TestStubs::StubParameterController(id, "Page", {"first", "second"});
    }
};

void BM_SlidingTick(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    STabs tabs(2);
    TwoItemGenerator generator;
    // The group is created with parameter 1, the same id that is later reported as changed.
    SlidingTabbedGroupControlled group("G", &generator, 1);
    // 300 steps over 300 pixels: every tick moves both pages, one in 300 also ends the slide
    // and starts the next.
    std::string text = R"(<sliding_tabbed_group time-ms="15000" horizontal-sliding="1" easing="Linear"/>)";
    XmlTools::Document document;
    document.parse<0>(text.data());
    SShared shared;
    // The time, direction and easing are read before the pages are connected and before the first
    // slide, which depends on them. The text and the document stay alive for the whole benchmark.
    group.InitFromXml(document.first_node(), "G", shared);
    for (size_t i = 0; i < 2; ++i)
        group.AddConnection(tabs.mButtons[i].get(), tabs.mPages[i].get(), nullptr);
    IParameterController* controller = group.GetParamController(kCurrentParamId);
    group.SetSelectedIndex(0, false);
    // Flips the parameter between 0 and 1, the two ends of its range, and then reports the change
    // itself, so the slide starts at once and in the other direction each time.
    auto slide = [&] {
        controller->SetValue(controller->GetValue() > 0.5f ? 0.0f : 1.0f, false);
        group.OnParamValueChanged(1);
    };
    // Started ahead of the scope, so the first measured tick already has pages to move and the
    // start of this first slide is not counted.
    slide();
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        // Calls the timer's handler directly, so ticks follow one another as fast as they run
        // instead of at the timer's pace. A finished slide is followed by the next in the same
        // iteration, so there are no idle ticks; that restart is part of the measured time and
        // allocations.
        group.timerCallback();
        if (!group.IsSliding())
            slide();
    }
    ReportAllocations(state, allocations, "tick");
    // Keeps the real timer from firing on the group while the benchmark is taken down.
    group.stopTimer();
}
BENCHMARK(BM_SlidingTick);

void BM_PlainTwoSetBounds(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::Component parent;
    juce::Component first;
    juce::Component second;
    parent.setSize(300, 100);
    parent.addAndMakeVisible(first);
    parent.addAndMakeVisible(second);
    int x = 0;
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        // Runs through 1 to 299 and then 0. The pages stay edge to edge: at x = 1 the first is at
        // -299 and the second at 1. Both positions differ from the previous ones in every
        // iteration, so each setBounds call has a move to carry out.
        x = (x + 1) % 300;
        first.setBounds(x - 300, 0, 300, 100);
        second.setBounds(x, 0, 300, 100);
    }
    ReportAllocations(state, allocations, "tick");
}
BENCHMARK(BM_PlainTwoSetBounds);
} // namespace
