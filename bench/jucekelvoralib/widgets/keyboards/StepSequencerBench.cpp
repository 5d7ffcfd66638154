// The step sequencer at 64 steps against plain code: a line drawn by dragging across the steps
// (time, parameter writes and gestures per drag event, heap allocations per event) against a
// loop writing the same values to 64 plain controllers; and its background with the overlay
// painted, against filling the same rectangles in a plain juce::Graphics; "EraseAll" (each step
// written inside its own gesture) against the same bracketed writes on 64 plain controllers.

#include "jucekelvoralib/src/Catalogue/BuiltInElements.h"
#include "../../../wrapperlib/BenchAllocationCounter.h"
#include "tests/support/StubParameterController.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/widgets/controls/Slider.h"
#include "jucekelvoralib/src/widgets/sequencers/StepSequencer.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace StepSequencerBench
{
namespace UI = JuceKelvoraLib::DeclarativeUI;
using JuceKelvoraLib::Slider;
using JuceKelvoraLib::StepSequencer;

constexpr int kSteps = 64;
constexpr int kStepW = 10;
constexpr int kH = 100;
// Steps take ids 100 to 163, clear of 1 and 2, which the lookup gives to "Length" and "Position".
constexpr uint32_t kFirstStepId = 100;

// Shared tally for a group of controllers. Assigning {} sets it back to zero between set-up and
// measuring.
struct SCounts
{
    uint64_t mWrites = 0;
    uint64_t mBegins = 0;
};

// A stub that counts edits and writes into a tally it doesn't own, so the SCounts must outlive the
// controller.
class CountingController : public TestStubs::StubParameterController
{
public:
    CountingController(uint32_t id, SCounts& counts) : StubParameterController(id), mCounts(counts) {}
    bool BeginEdit() override
    {
        // Counts openings of a gesture and accepts each one; nothing is passed on to the stub.
        ++mCounts.mBegins;
        return true;
    }
    void SetValue(float value, bool notify) override
    {
        // Counted even when the value is the same as before, then forwarded so that later reads
        // see it.
        ++mCounts.mWrites;
        StubParameterController::SetValue(value, notify);
    }

private:
    SCounts& mCounts;
};

class SequencerBenchBuilder : public UI::UIBuilder
{
public:
    SequencerBenchBuilder() : UIBuilder(nullptr, nullptr, nullptr, 0, &JuceKelvoraLib::Catalogue::BuiltInElements())
    {
        mShared.mBuilder = this;
        // The two fixed names have to be tested first: "Length" cut at position 4 leaves "th", on
        // which std::stoi throws. "Step63" leaves "63" and gives 163. Any further name must
        // therefore have its number from the fifth character on.
        mShared.mGetParamId = [](const std::string&, const std::string& name, bool&) -> uint32_t {
            if (name == "Length")
                return 1;
            if (name == "Position")
                return 2;
            return kFirstStepId + static_cast<uint32_t>(std::stoi(name.substr(4)));
        };
    }
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, UI::SmartComponent*,
                                                                    UI::IViewControlled*) override
    {
        // All controllers made by this builder feed the one mCounts, so the totals are for the
        // sequencer as a whole.
        return new CountingController(id, mCounts);
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController*, uint32_t) override {}

    SCounts mCounts;
};

struct SSequencerBench
{
    SSequencerBench()
    {
        std::string xml = R"(<step-sequencer title="Seq" x="0" y="0" w="640" h="100" nb-steps="64" link="0" )"
                          R"(accent="0" current-color="0xFFFF0000" axis-color="0xFF00FF00">)"
                          R"(<multiple_params param="Length"/><multiple_params param="Position"/>)";
        // 64 faders of 10 pixels side by side fill the 640 pixel width exactly; the last one
        // starts at x = 630.
        for (int i = 0; i < kSteps; ++i)
            xml += "<fader title=\"S" + std::to_string(i) + "\" param=\"Step" + std::to_string(i) +
                   "\" style=\"kVerticalBar\" image-nb=\"0\" x=\"" + std::to_string(i * kStepW) + "\" y=\"0\" w=\"" +
                   std::to_string(kStepW) + "\" h=\"100\" bg-color=\"0xFF404040\" disable-color=\"0x80000000\"/>";
        xml += "</step-sequencer>";
        mRoot.setBounds(0, 0, 640, kH);
        // The document and the xml string must both live until BuildComponentNode has returned, as
        // the nodes are read there.
        XmlTools::Document document;
        document.parse<0>(xml.data());
        mBuilder.BuildComponentNode(document.first_node(), &mRoot, 0);
        // The name must match the title in the markup. A failed lookup or cast would give null,
        // and the next statement uses the pointer at once.
        mSequencer = dynamic_cast<StepSequencer*>(mRoot.FindChild("Seq", true));
        // The line tool stays selected for as long as the shared fixture lives, and the drag
        // benchmark relies on it.
        mSequencer->SelectCurrentTool(StepSequencer::kLine);
        // All 64 steps active: no veil over them.
        mSequencer->GetParamController(1)->SetValue(1.0f, false);
        // The value was written with notify false, so the sequencer is told of the change by this
        // direct call.
        mSequencer->OnParamValueChanged(1);
    }

    // Order matters: JUCE starts first, and the builder is made before the root whose children it
    // creates. mSequencer merely points into the tree under mRoot and is never deleted here.
    juce::ScopedJuceInitialiser_GUI mJuce;
    SequencerBenchBuilder mBuilder;
    UI::SmartComponent mRoot{"root"};
    StepSequencer* mSequencer = nullptr;
};

// Kept to the end of the process, as JUCE's runtime must outlive every static.
SSequencerBench& SequencerBench()
{
    // Three benchmarks share this one sequencer, so step values carry over from one to the next;
    // each of them resets the counts before its loop.
    static SSequencerBench* const bench = new SSequencerBench;
    return *bench;
}

// Positions are relative to the given component. For step 0's slider at x = 0 they equal the
// sequencer's own x, so a drag to x = 635 from that slider lies over step 63.
juce::MouseEvent EventOn(juce::Component& component, float x, float y, float downX, float downY)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {x, y}, {}, 0.0f, 0.0f, 0.0f, 0.0f,
                            0.0f, &component, &component, now, {downX, downY}, now, 1, true);
}

// Drags from step 0's top to the bottom of steps 63, 32, 63, ...: each event draws a line.
std::vector<juce::MouseEvent> LineDrags(Slider& pressed)
{
    std::vector<juce::MouseEvent> drags;
    for (int k = 0; k < 16; ++k)
    {
        // Even events go to step 63 (x = 635) and odd ones to step 32 (x = 325), so no two
        // neighbouring events have the same target. y = 100 is the bottom edge.
        const int step = k % 2 == 0 ? kSteps - 1 : kSteps / 2;
        drags.push_back(EventOn(pressed, static_cast<float>(step * kStepW + kStepW / 2), static_cast<float>(kH), 5.0f, 0.0f));
    }
    return drags;
}

void BM_SequencerLineDrag(benchmark::State& state)
{
    SSequencerBench& bench = SequencerBench();
    // The first child must be a Slider: a cast to a reference throws std::bad_cast on any other
    // type.
    auto& pressed = dynamic_cast<Slider&>(*bench.mSequencer->getChildComponent(0));
    const std::vector<juce::MouseEvent> drags = LineDrags(pressed);
    // The press comes before the loop and the release after it, so all iterations belong to one
    // long drag.
    pressed.mouseDown(EventOn(pressed, 5.0f, 0.0f, 5.0f, 0.0f));
    // The first event fills the list of edited sliders.
    pressed.mouseDrag(drags.front());
    // Reset after the warm-up drag, so the writes and gestures of the set-up aren't reported.
    bench.mBuilder.mCounts = {};
    uint64_t allocations = 0;
    uint64_t events = 0;
    for (auto _ : state)
    {
        const BenchSupport::AllocationScope scope;
        for (const juce::MouseEvent& drag : drags)
            pressed.mouseDrag(drag);
        allocations += scope.Elapsed().mCount;
        events += drags.size();
    }
    pressed.mouseUp(EventOn(pressed, 5.0f, 0.0f, 5.0f, 0.0f));
    const auto perEvent = [&](uint64_t count) { return static_cast<double>(count) / static_cast<double>(events); };
    state.counters["writes_per_event"] = perEvent(bench.mBuilder.mCounts.mWrites);
    // A plain total, not a rate: the gestures opened between the reset and the release, however
    // many iterations ran.
    state.counters["gestures_opened"] = static_cast<double>(bench.mBuilder.mCounts.mBegins);
    state.counters["allocs_per_event"] = perEvent(allocations);
    state.SetItemsProcessed(static_cast<int64_t>(events));
}
BENCHMARK(BM_SequencerLineDrag);

// The same lines written by hand to 64 plain controllers.
void BM_PlainControllersLine(benchmark::State& state)
{
    SCounts counts;
    std::vector<std::unique_ptr<CountingController>> controllers;
    // Uses the same counting class as the sequencer, so a single write costs the same on both
    // sides.
    for (uint32_t i = 0; i < kSteps; ++i)
        controllers.push_back(std::make_unique<CountingController>(kFirstStepId + i, counts));
    uint64_t events = 0;
    for (auto _ : state)
    {
        for (int k = 0; k < 16; ++k)
        {
            // A line to step 63 writes 64 values and one to step 32 writes 33, so the 16 events
            // average (8 * 64 + 8 * 33) / 16 = 48.5 writes.
            const int q = k % 2 == 0 ? kSteps - 1 : kSteps / 2;
            const float a = 1.0f;
            const float b = 0.0f;
            // One division per line; the loop below just multiplies. With q = 32, step 16 gets 1 +
            // 16 * (-1 / 32) = 0.5. Step 0 is written apart, as the start of the line.
            const float inverse = 1.0f / static_cast<float>(q);
            controllers[0]->SetValue(a, true);
            for (int s = 1; s <= q; ++s)
                controllers[static_cast<size_t>(s)]->SetValue(a + static_cast<float>(s) * ((b - a) * inverse), true);
        }
        events += 16;
        // Makes the compiler treat the stored values as observed, so the writes can't be optimised
        // away.
        benchmark::ClobberMemory();
    }
    state.counters["writes_per_event"] = static_cast<double>(counts.mWrites) / static_cast<double>(events);
    state.SetItemsProcessed(static_cast<int64_t>(events));
}
BENCHMARK(BM_PlainControllersLine);

void BM_SequencerPaint(benchmark::State& state)
{
    SSequencerBench& bench = SequencerBench();
    bench.mBuilder.mCounts = {};
    juce::Image canvas(juce::Image::ARGB, 640, kH, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        // Both paint methods are called directly on a fresh context, the overlay last so that it
        // lies over the background. No JUCE repaint pass is involved.
        juce::Graphics g(canvas);
        bench.mSequencer->PaintBackground(g);
        bench.mSequencer->PaintOverlay(g);
    }
}
BENCHMARK(BM_SequencerPaint);

// The same rectangles, line and trail in a plain graphics context.
void BM_PlainRectanglesPaint(benchmark::State& state)
{
    juce::Image canvas(juce::Image::ARGB, 640, kH, true, juce::SoftwareImageType());
    const juce::Colour background(0xFF404040u);
    const juce::Colour axis(0xFF00FF00u);
    for (auto _ : state)
    {
        juce::Graphics g(canvas);
        for (int i = 0; i < kSteps; ++i)
        {
            // Colours alternate in groups of four: steps 0 to 3 are full, 4 to 7 have 60 % of the
            // alpha, 8 to 11 are full again.
            g.setColour((i / 4) % 2 == 0 ? background : background.withMultipliedAlpha(0.6f));
            g.fillRect(i * kStepW, 0, kStepW, kH);
        }
        g.setColour(axis);
        g.drawLine(0.0f, kH / 2.0f, 640.0f, kH / 2.0f, 2.0f);
        // The gradient runs from x = -40 to x = 10 but only the first step, 0 to 10, is filled, so
        // just its last fifth is visible.
        g.setGradientFill(juce::ColourGradient(juce::Colours::transparentWhite, -40.0f, 0.0f, axis.withAlpha(0.3f),
                                               10.0f, 0.0f, false));
        g.fillRect(0, 0, 10, kH);
    }
}
BENCHMARK(BM_PlainRectanglesPaint);
// "EraseAll" on the 64 steps: a gesture opened and closed around each write.
void BM_SequencerEraseAll(benchmark::State& state)
{
    SSequencerBench& bench = SequencerBench();
    // This first call takes any one-time work and leaves the steps erased, so the timed calls all
    // start from the same state.
    bench.mSequencer->EraseAll();
    bench.mBuilder.mCounts = {};
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        const BenchSupport::AllocationScope scope;
        bench.mSequencer->EraseAll();
        allocations += scope.Elapsed().mCount;
    }
    // Called only after the loop, when state.iterations() holds the final count. A result of 64
    // stands for one write, or one gesture, per step.
    const auto perCall = [&](uint64_t count) {
        return static_cast<double>(count) / static_cast<double>(state.iterations());
    };
    state.counters["writes_per_call"] = perCall(bench.mBuilder.mCounts.mWrites);
    state.counters["gestures_per_call"] = perCall(bench.mBuilder.mCounts.mBegins);
    state.counters["allocs_per_call"] = perCall(allocations);
}
BENCHMARK(BM_SequencerEraseAll);

// The same bracketed writes by hand on 64 plain controllers.
void BM_PlainControllersEraseAll(benchmark::State& state)
{
    SCounts counts;
    std::vector<std::unique_ptr<CountingController>> controllers;
    for (uint32_t i = 0; i < kSteps; ++i)
        controllers.push_back(std::make_unique<CountingController>(kFirstStepId + i, counts));
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        const BenchSupport::AllocationScope scope;
        for (auto& controller : controllers)
        {
            // The write must lie between BeginEdit and EndEdit, one pair per controller, to match
            // a gesture per step.
            controller->BeginEdit();
            controller->SetValue(0.5f, true);
            controller->EndEdit();
        }
        allocations += scope.Elapsed().mCount;
        benchmark::ClobberMemory();
    }
    // The allocation count is the sole counter reported here; the tally in counts just keeps the
    // controllers' work equal to the other side.
    state.counters["allocs_per_call"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlainControllersEraseAll);
} // namespace StepSequencerBench
