// The slider core against JUCE's own pieces: one drag step (time and allocations) against a
// rotary juce::Slider, one 120x120 knob paint against a plain component filling the same two
// pie segments, building 100 knobs from layout elements against 100 components placed by hand,
// and a click-and-drag sweep of 64 bars against the same drags without the selector.

#include "../../wrapperlib/BenchAllocationCounter.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"
#include "jucekelvoralib/src/DeclarativeUI/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/UIBuilder.h"
#include "jucekelvoralib/src/actions/ClickAndDragSelector.h"
#include "jucekelvoralib/src/widgets/sliders/SliderCompositions.h"
#include "jucekelvoralib/src/widgets/sliders/Sliders.h"
#include "tests/support/StubParameterController.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
using JuceKelvoraLib::ISlider;
namespace UI = JuceKelvoraLib::DeclarativeUI;

// A parameter that only keeps its value.
class BenchController : public TestStubs::StubParameterController
{
public:
    // The starting value equals what GetDefaultValue returns, so a new knob stands at its default,
    // halfway through the normalised range.
    explicit BenchController(uint32_t id) : StubParameterController(id, "P")
    {
        mValue = 0.5f;
        mMapping = MappingTools::PotardMapping{1, 2, 20.0f, 20000.0f, 1.0f, 0.5f};
    }
    float GetDefaultValue() override { return 0.5f; }
    bool IsMidiAssignable() const override { return true; }
};

// A builder with null collaborators that supplies just what CreateSlider and the attribute reader
// take from the shared state: a builder pointer and a name-to-id lookup.
class BenchBuilder : public UI::UIBuilder
{
public:
    BenchBuilder() : UIBuilder(nullptr, nullptr, nullptr, 0)
    {
        mShared.mBuilder = this;
        // Any parameter name resolves to id 1, so the "P" in the elements below needs no parameter
        // table. Controls therefore share an id, but not a controller.
        mShared.mGetParamId = [](const std::string&, const std::string&, bool&) { return 1u; };
    }
    // Makes a new controller at each call and keeps no pointer to it, so the builder itself never
    // frees one.
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, UI::SmartComponent*,
                                                                    UI::IViewControlled*) override
    {
        return new BenchController(id);
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController*, uint32_t) override {}
    // Opens the inherited shared state to the free functions here, which pass it to CreateSlider.
    // It is a reference, so it stays valid as long as the builder, which Gui() never destroys.
    UI::SShared& Shared() { return mShared; }
};

// Refuses unbounded movement and ignores requests to move the pointer, so synthetic drags leave
// the real mouse cursor alone and a step costs no system call for it.
class NoPointer : public JuceKelvoraLib::ISliderPointerPort
{
public:
    bool CanMoveUnbounded(const juce::MouseEvent&) override { return false; }
    void SetUnbounded(const juce::MouseEvent&, bool) override {}
    void MovePointerTo(juce::Point<float>) override {}
};

// Builds a left-button event for component with the press fixed at (60, 60), the middle of a
// 120x120 control. Since x is 60 too, only y differs from the press: y = 40 is a drag 20 pixels
// up. Both times are the default juce::Time, so no duration can be read from the event.
juce::MouseEvent At(juce::Component& component, float y, bool dragged)
{
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {60.0f, y},
                            juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &component, &component, juce::Time(), {60.0f, 60.0f}, juce::Time(), 1, dragged);
}

struct SGui
{
    // Declared first so that JUCE is running before the builder's constructor starts.
    juce::ScopedJuceInitialiser_GUI mJuce;
    BenchBuilder mBuilder;
};

// Kept to the end of the process: the look and feel and the image cache outlive any static
// order that would end JUCE's runtime first.
SGui& Gui()
{
    // Built at the first call. Benchmarks that make a JUCE object without going through MakeKnob
    // call Gui() just for this effect, and must do so before the first component exists.
    static SGui* const gui = new SGui;
    return *gui;
}

// As the builder makes it: the factory, then the attributes every component reads.
ISlider* BuildKnob(const XmlTools::Node* node, const std::string& name)
{
    // Returns a raw pointer that the caller has to take over; MakeKnob and BM_CreateSlider100Knobs
    // put it into a unique_ptr at once.
    ISlider* knob = JuceKelvoraLib::CreateSlider(node, name, nullptr, Gui().mBuilder.Shared());
    UI::SmartComponent::GetSmartComponentAttribute(node, *knob, Gui().mBuilder.Shared());
    return knob;
}

std::unique_ptr<ISlider> MakeKnob()
{
    std::string text = "<softknob param=\"P\" x=\"0\" y=\"0\" w=\"120\" h=\"120\" mapping-min=\"20\" "
                       "mapping-max=\"20000\" mapping-precision=\"2\" bg-color=\"FF808080\" fg-color=\"FFFF0000\"/>";
    XmlTools::Document document;
    // The parser works in place on the mutable buffer and its nodes point into it, so text must
    // outlive document; declaring text first ensures that. Both are gone when the function
    // returns, so nothing done with the knob later may rely on its node.
    document.parse<0>(text.data());
    std::unique_ptr<ISlider> knob(BuildKnob(document.first_node(), "K"));
    // The size matches the 120x120 image of BM_KnobPaint and puts the press point of At in the
    // centre.
    knob->setBounds(0, 0, 120, 120);
    knob->UpdateAfterChildrenLoading();
    return knob;
}

void BM_KnobDragStep(benchmark::State& state)
{
    auto knob = MakeKnob();
    NoPointer pointer;
    knob->SetPointerPort(&pointer);
    // The press comes first because it opens the gesture that the timed drags continue; mouseUp
    // closes it after the loop.
    knob->mouseDown(At(*knob, 60.0f, false));
    // The two events lie 20 and 10 pixels above the press. Alternating them moves the pointer by
    // 10 pixels at every step, where repeating a single event would soon measure a drag that
    // changes nothing. They are built before the loop so that their construction is neither timed
    // nor counted.
    const juce::MouseEvent up = At(*knob, 40.0f, true);
    const juce::MouseEvent down = At(*knob, 50.0f, true);
    bool flip = false;
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        // A new scope for each step, read straight after the drag, so only allocations made by
        // mouseDrag enter the sum.
        const BenchSupport::AllocationScope scope;
        knob->mouseDrag(flip ? up : down);
        allocations += scope.Elapsed().mCount;
        flip = !flip;
    }
    knob->mouseUp(At(*knob, 50.0f, true));
    // kAvgIterations divides the sum by the number of iterations: 3000 allocations over 1000 steps
    // are reported as 3.
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_KnobDragStep);

void BM_JuceRotarySliderDragStep(benchmark::State& state)
{
    // No knob is made here, so JUCE has to be started explicitly before the slider is constructed.
    Gui();
    juce::Slider slider(juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
    slider.setRange(20.0, 20000.0, 0.01);
    slider.setBounds(0, 0, 120, 120);
    // Press, drag heights and alternation are those of BM_KnobDragStep. Change them in both
    // places, or the two results no longer compare.
    slider.mouseDown(At(slider, 60.0f, false));
    const juce::MouseEvent up = At(slider, 40.0f, true);
    const juce::MouseEvent down = At(slider, 50.0f, true);
    bool flip = false;
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        const BenchSupport::AllocationScope scope;
        slider.mouseDrag(flip ? up : down);
        allocations += scope.Elapsed().mCount;
        flip = !flip;
    }
    slider.mouseUp(At(slider, 50.0f, true));
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_JuceRotarySliderDragStep);

void BM_KnobPaint(benchmark::State& state)
{
    auto knob = MakeKnob();
    // The image is cleared once, at creation; later paints go over the earlier ones. The benchmark
    // with the plain component does the same, so the clearing cost is in neither.
    juce::Image image(juce::Image::ARGB, 120, 120, true);
    for (auto _ : state)
    {
        juce::Graphics g(image);
        // PaintBackground is called directly, so the time holds no JUCE repaint or clipping of a
        // component tree. The Graphics object is made in each iteration and does count, here as in
        // the plain version.
        knob->PaintBackground(g);
    }
}
BENCHMARK(BM_KnobPaint);

// The same two pie segments (the ring and the span at 0.5) filled by a plain component.
class TwoSegments : public juce::Component
{
public:
    void paint(juce::Graphics& g) override
    {
        // In radians, about 153 degrees. JUCE measures from the top, clockwise, so the ring runs
        // from -153 to +153 degrees, and a value of 0.5 ends at 0, straight up. The factor 0.6
        // sets the hole: 72 of the 120 pixels across, which leaves a band 24 pixels thick.
        const float angle = 2.6703539f;
        juce::Path ring;
        ring.addPieSegment(0.0f, 0.0f, 120.0f, 120.0f, -angle, angle, 0.6f);
        // This grey and the red below repeat bg-color and fg-color in MakeKnob, so both paints
        // fill with the same opaque colours.
        g.setColour(juce::Colour(0xFF808080u));
        g.fillPath(ring);
        juce::Path span;
        span.addPieSegment(0.0f, 0.0f, 120.0f, 120.0f, -angle, 0.0f, 0.6f);
        g.setColour(juce::Colour(0xFFFF0000u));
        g.fillPath(span);
    }
};

void BM_PlainComponentTwoSegments(benchmark::State& state)
{
    Gui();
    TwoSegments component;
    component.setBounds(0, 0, 120, 120);
    juce::Image image(juce::Image::ARGB, 120, 120, true);
    for (auto _ : state)
    {
        juce::Graphics g(image);
        component.paint(g);
    }
}
BENCHMARK(BM_PlainComponentTwoSegments);

void BM_CreateSlider100Knobs(benchmark::State& state)
{
    Gui();
    std::string text = "<softknob param=\"P\" x=\"0\" y=\"0\" w=\"56\" h=\"56\" bg-color=\"FF808080\" "
                       "fg-color=\"FFFF0000\"/>";
    XmlTools::Document document;
    // Parsed once, outside the loop: the time covers building from a ready element, not reading
    // the XML.
    document.parse<0>(text.data());
    for (auto _ : state)
    {
        // The parent is declared before the vector, so the knobs are destroyed first and each one
        // detaches itself from a parent that still exists. That teardown happens inside the
        // iteration and is part of the time.
        UI::SmartComponent parent("parent");
        std::vector<std::unique_ptr<ISlider>> knobs;
        knobs.reserve(100);
        for (int i = 0; i < 100; ++i)
        {
            knobs.emplace_back(BuildKnob(document.first_node(), "K" + std::to_string(i)));
            // A grid of ten columns with a 60-pixel pitch, which leaves 4 pixels between knobs: i
            // = 37 lands at x = 420, y = 180.
            knobs.back()->setBounds((i % 10) * 60, (i / 10) * 60, 56, 56);
            parent.addAndMakeVisible(*knobs.back());
        }
        benchmark::DoNotOptimize(knobs.data());
    }
}
BENCHMARK(BM_CreateSlider100Knobs);

void BM_Place100PlainComponents(benchmark::State& state)
{
    Gui();
    for (auto _ : state)
    {
        juce::Component parent;
        std::vector<std::unique_ptr<juce::Component>> components;
        components.reserve(100);
        for (int i = 0; i < 100; ++i)
        {
            // TwoSegments serves only as a cheap component here. It is never painted, so the
            // 120-pixel size fixed in its paint does not matter at 56x56.
            components.push_back(std::make_unique<TwoSegments>());
            // The name, the bounds and the attachment to the parent mirror the knob version, so
            // the difference between the two is the cost of the factory and the attributes.
            components.back()->setName("K" + std::to_string(i));
            components.back()->setBounds((i % 10) * 60, (i / 10) * 60, 56, 56);
            parent.addAndMakeVisible(*components.back());
        }
        benchmark::DoNotOptimize(components.data());
    }
}
BENCHMARK(BM_Place100PlainComponents);
// ---- A sweep across a row of 64 bar sliders: press the first, one drag event over each bar,
// release; with the click-and-drag selector handing the gesture from bar to bar, against the
// same events sent to the pressed bar with no selector. Time per drag event (items) and
// allocations per event.

constexpr int kSweepBars = 64;
// The bounds and the sweep positions are computed from these sizes, but the element text in SRow
// and the press point (8, 50) in SRow::At repeat them as literals. A change here has to be made
// there too.
constexpr int kSweepBarW = 16;
constexpr int kSweepBarH = 100;

// A panel with the row of bars, each reporting its press at the press.
struct SRow
{
    SRow()
    {
        // 64 bars of 16 pixels make a panel 1024 wide. It gets its size before any bar is
        // registered with relative bounds.
        mPanel.setSize(kSweepBars * kSweepBarW, kSweepBarH);
        std::string text = R"(<slider param="P" x="0" y="0" w="16" h="100"/>)";
        XmlTools::Document document;
        document.parse<0>(text.data());
        for (int i = 0; i < kSweepBars; ++i)
        {
            ISlider* bar = JuceKelvoraLib::CreateSlider(document.first_node(), "V" + std::to_string(i), nullptr,
                                                        Gui().mBuilder.Shared());
            bar->setBounds(i * kSweepBarW, 0, kSweepBarW, kSweepBarH);
            bar->SetPointerPort(&mPointer);
            bar->SetClickOnMouseDown(true);
            bar->UpdateAfterChildrenLoading();
            mPanel.addAndMakeVisible(bar);
            mPanel.AddChildWithRelativeBounds(bar);
            mBars.push_back(bar);
        }
    }
    // Each event is addressed to the first bar, as JUCE keeps sending a drag to the component that
    // was pressed. That bar starts at x = 0 of the panel, so x reads the same in both: 24 is the
    // middle of the second bar.
    juce::MouseEvent At(float x, bool dragged)
    {
        ISlider& first = *mBars.front();
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {x, 50.0f},
                                juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f,
                                0.0f, &first, &first, juce::Time(), {8.0f, 50.0f}, juce::Time(), 1, dragged);
    }

    // Declared before the panel, so it is destroyed after it and the bars' pointers to it hold
    // while the panel is torn down.
    NoPointer mPointer;
    UI::SmartComponent mPanel{"P"};
    // Plain pointers in left-to-right order; the front one receives every event of the sweep.
    std::vector<ISlider*> mBars;
};

void Sweep(benchmark::State& state, bool withSelector)
{
    SRow row;
    // Declared after row, so it is destroyed before the panel and the bars it was given.
    std::unique_ptr<UI::ClickAndDragSelector> selector;
    if (withSelector)
    {
        selector = std::make_unique<UI::ClickAndDragSelector>("S", &row.mPanel);
        for (ISlider* bar : row.mBars)
            selector->AddChild(bar);
    }
    std::vector<juce::MouseEvent> drags;
    // One event at the middle of each bar: x = 8, 24, and so on up to 1016. The first lies on the
    // pressed bar itself, so 64 events cross 63 borders.
    for (int i = 0; i < kSweepBars; ++i)
        drags.push_back(row.At(static_cast<float>(i * kSweepBarW + kSweepBarW / 2), true));
    ISlider& first = *row.mBars.front();
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        // The press and the release are inside the timed loop but outside the allocation scope.
        // The time per item thus carries 1/64 of both, while the allocation count is for drags
        // alone.
        first.mouseDown(row.At(8.0f, false));
        const BenchSupport::AllocationScope scope;
        for (const juce::MouseEvent& drag : drags)
            first.mouseDrag(drag);
        allocations += scope.Elapsed().mCount;
        first.mouseUp(drags.back());
    }
    // Counts drag events as items, so the reported rate is events per second and not whole sweeps
    // per second.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSweepBars);
    // Divided by the bars here and by the iterations in the counter: 6400 allocations over 10
    // sweeps become 100, then 10 per drag.
    state.counters["allocs_per_drag"] = benchmark::Counter(static_cast<double>(allocations) /
                                                           static_cast<double>(kSweepBars),
                                                           benchmark::Counter::kAvgIterations);
}

void BM_SweepOf64BarsWithSelector(benchmark::State& state)
{
    Sweep(state, true);
}
BENCHMARK(BM_SweepOf64BarsWithSelector);

void BM_SameDragsTo64BarsWithoutSelector(benchmark::State& state)
{
    Sweep(state, false);
}
BENCHMARK(BM_SameDragsTo64BarsWithoutSelector);
} // namespace
