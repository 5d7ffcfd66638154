// The hover help's costs. Ten seconds of hover over a knob (200 refreshes of 50 ms, the value
// changing every fourth) through the parameter tooltip manager and the message manager,
// against the toolkit's tooltip window reading a settable tooltip refreshed the same way; the
// controlled message manager's 20 ms request against a bare timer writing one float; and
// 1,000 registrations against plain map inserts.

#include "../../wrapperlib/BenchAllocationCounter.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/widgets/tooltips/MessageManager.h"
#include "jucekelvoralib/src/widgets/tooltips/Tooltip.h"
#include "tests/support/StubParameterController.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace UI = JuceKelvoraLib::DeclarativeUI;

// With a change on every fourth tick, one hover carries 50 values: 0 at tick 0, 0.02 at tick 4, up
// to 0.98 at tick 196.
constexpr int kTicks = 200;
constexpr int kChangeEvery = 4;
constexpr int kControls = 1000;

// A parameter with a value and nothing else: what the tooltip and the request read and write.
class ValueController : public TestStubs::StubParameterController
{
public:
    explicit ValueController(uint32_t id) : StubParameterController(id, "Cutoff") {}
    int32_t GetProcessorParamIndex() const override { return static_cast<int32_t>(mParamId); }
    bool IsPresetRelevant() const override { return false; }
};

// Creates nothing but ValueController, which is what makes the static_cast in
// BM_HoverThroughTheMessageManager valid.
class Generator : public UI::IParameterControllerGenerator
{
public:
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, UI::SmartComponent*,
                                                                    UI::IViewControlled*) override
    {
        return new ValueController(id);
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController* controller, uint32_t id) override
    {
        controller->mParamId = id;
    }
    JuceKelvoraLib::IPresetManager* GetPresetManager() override { return nullptr; }
};

// "<n> Hz" of the knob's value, as a controller's value text.
std::string HertzText(float value)
{
    // The cast drops the fraction: 0.02 gives 419.6 and so "419 Hz". An int and the unit take at
    // most 14 characters, so 32 bytes hold any result.
    char text[32];
    std::snprintf(text, sizeof text, "%d Hz", static_cast<int>(20.0f + value * 19980.0f));
    return text;
}

// SmartComponent is the first base, so it is already constructed when IViewControlled receives
// this as its component. Swapping the bases would hand over an unconstructed one.
class Knob : public UI::SmartComponent, public UI::IViewControlled
{
public:
    explicit Knob(Generator& generator) : SmartComponent("Knob"), IViewControlled(&generator, 1u, this) {}
    void OnParamValueChanged(uint32_t) override {}
    void GetParamInfos(std::vector<UI::SParamInfo>& infos) override
    {
        // The value is read from the controller on every call, so a caller that asks again sees a
        // value written in between. Resizing to 1 keeps an entry the vector already holds, so its
        // strings can be reused.
        infos.resize(1);
        infos[0].mName = "Cutoff";
        infos[0].mValueText = HertzText(GetParamController(UI::kCurrentParamId)->GetValue());
    }
};

// Member order matters here. JUCE starts first and stops last, the generator exists before the
// knob that asks it for a controller, and the tooltip manager goes first on teardown, before the
// knob and message manager it was given pointers to.
struct HoverRig
{
    HoverRig()
    {
        mParent.setBounds(0, 0, 900, 64);
        mMessages.SetResizeFont(false);
        mMessages.SetFont(juce::Font(14.0f));
        mMessages.setBounds(412, 20, 424, 24);
        mMessages.mPopupActive = false;
        mParent.addAndMakeVisible(mMessages);
        mMessages.UpdateAfterChildrenLoading();
        mKnob.setBounds(100, 100, 56, 56);
        // The knob is passed twice, as the component to watch and as the source of the parameter
        // infos. It has no parent, so the benchmark has to deliver its mouse events by hand.
        JuceKelvoraLib::ParamTooltipManager::AddComponent(&mTips, &mKnob, &mKnob);
    }

    juce::ScopedJuceInitialiser_GUI mJuce;
    Generator mGenerator;
    UI::SmartComponent mParent{"Header"};
    JuceKelvoraLib::MessageManager mMessages{"Message Manager"};
    Knob mKnob{mGenerator};
    JuceKelvoraLib::ParamTooltipManager mTips{&mMessages};
};

// Divides by refresh ticks, not iterations: 3 iterations make 600 ticks. The repaints/hover
// counter is the number of text changes the caller saw per iteration; no paint is run to obtain
// it.
void ReportPerTick(benchmark::State& state, const BenchSupport::AllocationScope& allocations, int64_t textChanges)
{
    const double ticks = static_cast<double>(state.iterations()) * kTicks;
    // Seconds per refresh tick.
    state.counters["per_tick"] = benchmark::Counter(ticks, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs/tick"] = static_cast<double>(allocations.Elapsed().mCount) / ticks;
    state.counters["repaints/hover"] = static_cast<double>(textChanges) / static_cast<double>(state.iterations());
}

void BM_HoverThroughTheMessageManager(benchmark::State& state)
{
    HoverRig rig;
    // Bound to the controller's field, so the loop changes the value without going through
    // SetValue. The next timerCallback has to find the new value by reading it.
    auto& value = static_cast<ValueController*>(rig.mKnob.GetParamController(UI::kCurrentParamId))->mValue;
    const juce::MouseEvent event(juce::Desktop::getInstance().getMainMouseSource(), {1.0f, 1.0f}, {}, 0.0f, 0.0f,
                                 0.0f, 0.0f, 0.0f, &rig.mKnob, &rig.mKnob, juce::Time(), {1.0f, 1.0f}, juce::Time(),
                                 1, false);
    int64_t textChanges = 0;
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        // Entering and leaving are inside the timed loop, so their cost is spread over the 200
        // ticks of the hover.
        rig.mTips.onSmartComponentMouseEnter(&rig.mKnob, event);
        for (int tick = 0; tick < kTicks; ++tick)
        {
            if (tick % kChangeEvery == 0)
                value = static_cast<float>(tick) / kTicks;
            // A copy, as the callback may replace the text that it is compared with. The copy and
            // the comparison are part of the measured tick.
            const std::string before = rig.mMessages.GetNotification().GetText();
            rig.mTips.timerCallback();
            textChanges += rig.mMessages.GetNotification().GetText() != before ? 1 : 0;
        }
        rig.mTips.onSmartComponentMouseExit(&rig.mKnob, event);
    }
    ReportPerTick(state, allocations, textChanges);
}
BENCHMARK(BM_HoverThroughTheMessageManager);

// The toolkit's way: a settable tooltip refreshed with the value text and read as the
// tooltip window reads its client at each check (the window itself only asks a foreground
// process, so the client is read directly); the window's text changes only on a new tip.
void BM_HoverThroughTheToolkitsTooltipWindow(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    struct SettableKnob : juce::Component, juce::SettableTooltipClient
    {
    } knob;
    juce::TooltipWindow window(nullptr, 0);
    // Reading through the base reference makes the same virtual call a tooltip window makes on its
    // client.
    juce::TooltipClient& client = knob;
    float value = 0.0f;
    int64_t textChanges = 0;
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        for (int tick = 0; tick < kTicks; ++tick)
        {
            if (tick % kChangeEvery == 0)
                value = static_cast<float>(tick) / kTicks;
            knob.setTooltip("Cutoff: " + juce::String(HertzText(value)));
            const juce::String tip = client.getTooltip();
            // The window's name serves as the memory of the last text. The value moves by about
            // 400 Hz at each change, so ticks 0 to 3 give one new text, tick 4 the next, and a
            // whole hover 50.
            if (tip != window.getName())
            {
                ++textChanges;
                window.setName(tip);
            }
        }
    }
    ReportPerTick(state, allocations, textChanges);
}
BENCHMARK(BM_HoverThroughTheToolkitsTooltipWindow);

void BM_ControlledRequestPoll(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    Generator generator;
    UI::SmartComponent parent("Header");
    parent.setBounds(0, 0, 900, 64);
    JuceKelvoraLib::MessageManagerControlled messages("Message Manager", &generator, {10, 11});
    parent.addAndMakeVisible(messages);
    messages.UpdateAfterChildrenLoading();
    Knob knob(generator);
    // Sets the knob as the touched parameter before the loop, so the timer callbacks run with a
    // control to work on. The timer id is passed by hand and no message loop is needed.
    messages.OnParameterTouched(&knob);
    for (auto _ : state)
        messages.timerCallback(JuceKelvoraLib::MessageManager::kEngineTimer);
    // The knob is declared after the message manager and so destroyed before it. Clearing the
    // touched parameter here avoids leaving a pointer to a dead knob.
    messages.OnParameterTouched(nullptr);
}
BENCHMARK(BM_ControlledRequestPoll);

void BM_BareTimerWritingOneFloat(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    // The timer isn't started; the loop calls its callback directly, so scheduling isn't measured.
    // The volatile target keeps the store in each pass.
    struct Writer : juce::Timer
    {
        void timerCallback() override { benchmark::DoNotOptimize(mTarget = static_cast<float>(mIndex)); }
        volatile float mTarget = 0.0f;
        int mIndex = 1003;
    } writer;
    for (auto _ : state)
        writer.timerCallback();
}
BENCHMARK(BM_BareTimerWritingOneFloat);

// Built before the timed loops. The map's keys are the component addresses, which stay put when
// the vector grows because it moves just the unique_ptrs.
std::vector<std::unique_ptr<UI::SmartComponent>> ThousandControls()
{
    std::vector<std::unique_ptr<UI::SmartComponent>> controls;
    for (int i = 0; i < kControls; ++i)
        controls.push_back(std::make_unique<UI::SmartComponent>("K" + std::to_string(i)));
    return controls;
}

void BM_AddComponentFor1000Controls(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    const std::vector<std::unique_ptr<UI::SmartComponent>> controls = ThousandControls();
    for (auto _ : state)
    {
        // A new manager per iteration makes every pass register into an empty one, instead of
        // meeting the same controls again. Its construction and destruction are therefore timed
        // too, as are the map's in the plain version.
        JuceKelvoraLib::ParamTooltipManager tips(nullptr);
        for (const auto& control : controls)
            JuceKelvoraLib::ParamTooltipManager::AddComponent(&tips, control.get(), nullptr);
        benchmark::DoNotOptimize(tips.GetRegisteredCount());
    }
    // Turns the result into registrations per second: one iteration counts as 1,000 items.
    state.SetItemsProcessed(state.iterations() * kControls);
}
BENCHMARK(BM_AddComponentFor1000Controls);

void BM_PlainMapInsertFor1000Controls(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    const std::vector<std::unique_ptr<UI::SmartComponent>> controls = ThousandControls();
    for (auto _ : state)
    {
        // The 1,000 addresses are distinct, so each emplace adds a node and none is turned away as
        // a duplicate.
        std::map<UI::SmartComponent*, UI::IViewControlled*> map;
        for (const auto& control : controls)
            map.emplace(control.get(), nullptr);
        benchmark::DoNotOptimize(map.size());
    }
    state.SetItemsProcessed(state.iterations() * kControls);
}
BENCHMARK(BM_PlainMapInsertFor1000Controls);
} // namespace
