// The keyboard selector against hand-written equivalents: the paint of a 128-key selector with
// fades, root marker and a zone in the middle against a plain component filling the same key
// rectangles, the two fade triangles and the marker; one drag step of a zone move (two notified
// writes, two signals, the repaint request) against the same two writes on the controllers
// alone.

#include "../../wrapperlib/BenchAllocationCounter.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucekelvoralib/src/widgets/keyboards/IKeyboard.h"
#include "jucekelvoralib/src/widgets/keyboards/KeyboardSelector.h"
#include "tests/support/StubParameterController.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <memory>

// Named, so that the unity batch's other benchmarks keep their own helpers of the same names.
namespace KeyboardSelectorBench
{
namespace
{
namespace UI = JuceKelvoraLib::DeclarativeUI;
using JuceKelvoraLib::KeyboardSelector;

// Measures KeyboardSelector's paint and one step of a zone drag, each beside the bare work it
// contains. MakeSelector prepares the same keyboard for each benchmark that needs one: 128 keys, a
// zone from note 40 to 80 and the root at 60. Generator backs its parameters with NotifyingStub,
// so a notified write runs the selector's handler before the write returns. PlainKeys asks the
// selector for its key and marker rectangles, which keeps the two paints on the same geometry.
constexpr int kWidth = 1024;
// PlainKeys depends on this height through literals: its triangles start at y = 24, which is 0.2 ×
// 120, and end at 120.
constexpr int kHeight = 120;

// A notified write reaches the view at once, as in the editor.
class NotifyingStub : public TestStubs::StubParameterController
{
public:
    NotifyingStub(uint32_t id, UI::IViewControlled* view) : StubParameterController(id), mView(view) {}
    void SetValue(float value, bool notify) override
    {
        // The value is stored before the view is called, so a view that reads the controller in
        // its handler finds the new value. With notify false, or without a view, the write ends
        // here.
        StubParameterController::SetValue(value, notify);
        if (notify && mView != nullptr)
            mView->OnParamValueChanged(mParamId);
    }

private:
    // Not owned, and it may be null.
    UI::IViewControlled* mView;
};

class Generator : public UI::IParameterControllerGenerator
{
public:
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, UI::SmartComponent*,
                                                                    UI::IViewControlled* view) override
    {
        return new NotifyingStub(id, view);
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController* controller, uint32_t id) override
    {
        // Only the id changes. The value and the view stay, and later notifications carry the new
        // id because SetValue reads it at each call.
        controller->mParamId = id;
    }
    JuceKelvoraLib::IPresetManager* GetPresetManager() override { return nullptr; }
};

// The selector receives the generator's address, so the generator has to outlive it. The callers
// declare the generator first for that reason.
std::unique_ptr<KeyboardSelector> MakeSelector(Generator& generator)
{
    JuceKelvoraLib::KeyboardSelectorAttributes attributes;
    attributes.mNbKeys = 128;
    attributes.mWhiteInactive = juce::Colours::white;
    attributes.mWhiteActive = juce::Colours::yellow;
    attributes.mBlackInactive = juce::Colours::black;
    attributes.mBlackActive = juce::Colours::red;
    attributes.mWhitePressedActive = attributes.mWhitePressedInactive = juce::Colours::grey;
    attributes.mBlackPressedActive = attributes.mBlackPressedInactive = juce::Colours::darkgrey;
    attributes.mRootActive = juce::Colours::blue;
    attributes.mRootInactive = juce::Colours::green;
    attributes.mFadingColour = attributes.mFadingBarColour = juce::Colour(0x80FF8000u);
    // The ids and the names are listed in the same order: 1 is FirstNote, 2 LastNote, 3 RootNote,
    // 4 LowFading and 5 HighFading. The writes below and the selector's signals rest on these
    // numbers.
    auto selector = std::make_unique<KeyboardSelector>(
        "kb", &generator, std::vector<uint32_t>{1, 2, 3, 4, 5},
        std::vector<std::string>{"FirstNote", "LastNote", "RootNote", "LowFading", "HighFading"}, attributes);
    selector->setBounds(0, 0, kWidth, kHeight);
    // Each write is notified, so the selector handles the five changes one by one, with its bounds
    // already set. The pairs must all be unsigned and int, otherwise the type of the braced list
    // can't be deduced.
    for (const auto& [id, value] : {std::pair{4u, 6}, std::pair{5u, 6}, std::pair{1u, 40}, std::pair{2u, 80},
                                    std::pair{3u, 60}})
        selector->GetParamController(id)->SetValue(KeyboardSelector::ValueOfNote(value), true);
    return selector;
}

void ReportPer(benchmark::State& state, const BenchSupport::AllocationScope& allocations, const char* what)
{
    state.counters[std::string("allocs/") + what] =
        static_cast<double>(allocations.Elapsed().mCount) / static_cast<double>(state.iterations());
}

// The state is settled in MakeSelector, so each iteration paints the same keyboard and only the
// Graphics is new.
void BM_KeyboardSelectorPaint(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    Generator generator;
    auto selector = MakeSelector(generator);
    juce::Image image(juce::Image::ARGB, kWidth, kHeight, true);
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        juce::Graphics graphics(image);
        selector->PaintBackground(graphics);
    }
    ReportPer(state, allocations, "paint");
}
BENCHMARK(BM_KeyboardSelectorPaint);

// The same rectangles, triangles and marker, filled by hand with no clip work.
class PlainKeys : public juce::Component
{
public:
    // Keeps a reference, so the selector must live longer than this component. BM_PlainKeysPaint
    // declares it first.
    explicit PlainKeys(const KeyboardSelector& selector) : mSelector(selector) {}
    void paint(juce::Graphics& graphics) override
    {
        // The keys start below a strip of 24 px, and the key rectangles are moved down by that
        // amount when filled.
        const int top = static_cast<int>(0.2f * static_cast<float>(kHeight));
        for (int note = 0; note < 128; ++note)
        {
            // Both ends belong to the zone, which makes 41 keys. The limits repeat the FirstNote
            // and LastNote values of MakeSelector and have to follow them.
            const bool inside = note >= 40 && note <= 80;
            const bool black = JuceKelvoraLib::IsBlackNote(note);
            graphics.setColour(black ? (inside ? juce::Colours::red : juce::Colours::black)
                                     : (inside ? juce::Colours::yellow : juce::Colours::white));
            graphics.fillRect(mSelector.GetKeyBounds(note).translated(0, top));
        }
        // Alpha 0x80 is about half, so the keys show through, and the triangles have to be filled
        // after them.
        graphics.setColour(juce::Colour(0x80FF8000u));
        juce::Path low;
        // Reaches its full height of 96 px at x = 10 and narrows to nothing at x = 60. The high
        // one mirrors it and is tallest at x = 650. The positions are fixed numbers, not derived
        // from the zone.
        low.addTriangle(10.0f, 24.0f, 60.0f, 24.0f, 10.0f, 120.0f);
        graphics.fillPath(low);
        juce::Path high;
        high.addTriangle(600.0f, 24.0f, 650.0f, 24.0f, 650.0f, 120.0f);
        graphics.fillPath(high);
        graphics.setColour(juce::Colours::blue);
        graphics.fillRect(mSelector.GetRootMarkerBounds());
    }

private:
    const KeyboardSelector& mSelector;
};

void BM_PlainKeysPaint(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    Generator generator;
    auto selector = MakeSelector(generator);
    PlainKeys plain(*selector);
    plain.setBounds(0, 0, kWidth, kHeight);
    juce::Image image(juce::Image::ARGB, kWidth, kHeight, true);
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        juce::Graphics graphics(image);
        plain.paint(graphics);
    }
    ReportPer(state, allocations, "paint");
}
BENCHMARK(BM_PlainKeysPaint);

juce::MouseEvent EventAt(juce::Component& component, float x)
{
    // With y = 100 the pointer is well below the 24 px strip, on the keys.
    const juce::Point<float> at(x, 100.0f);
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at,
                            juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &component, &component, juce::Time::getCurrentTime(), at, juce::Time::getCurrentTime(), 1,
                            true);
}

void BM_KeyboardSelectorZoneMoveStep(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    Generator generator;
    auto selector = MakeSelector(generator);
    UI::SignalSlotEntry entry;
    selector->GetSignal("ActiveZoneDragged", entry);
    int emitted = 0;
    // The cast must name the exact pointer type stored in the entry, otherwise any_cast throws.
    // The slot gives each emission a real receiver, so the step includes the cost of calling one.
    boost::any_cast<UI::SignalOf<UI::e_void_int_int>*>(entry.object)->connect([&](int, int) { ++emitted; });
    // Pressed in the middle of the zone, then dragged back and forth by one key.
    const auto xOf = [&](int note) { return static_cast<float>(selector->GetKeyBounds(note).getCentreX()); };
    // Note 60 lies within the zone of 40 to 80, and the press comes before the scope, so only the
    // moves are counted.
    selector->mouseDown(EventAt(*selector, xOf(60)));
    // Worked out in advance, to keep the key lookups out of the timed loop. The first drag goes to
    // note 62, away from the press, and the next returns to 60, so each event lands on another key
    // than the one before.
    const float steps[2] = {xOf(62), xOf(60)};
    int step = 0;
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
        selector->mouseDrag(EventAt(*selector, steps[step++ & 1]));
    ReportPer(state, allocations, "step");
    benchmark::DoNotOptimize(emitted);
}
BENCHMARK(BM_KeyboardSelectorZoneMoveStep);

void BM_TwoControllerWritesAlone(benchmark::State& state)
{
    // Plain stubs without a view, so notify has no selector to reach and the loop shows the cost
    // of the writes alone.
    TestStubs::StubParameterController first(1);
    TestStubs::StubParameterController last(2);
    float value = 0.0f;
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        // Runs 0.6, 0.3, 0.6 and so on from the initial 0, while the second controller gets 0.7
        // and 0.4. Each write therefore stores a value different from the last.
        value = value > 0.5f ? 0.3f : 0.6f;
        first.SetValue(value, true);
        last.SetValue(value + 0.1f, true);
        benchmark::DoNotOptimize(first.GetValue());
    }
    ReportPer(state, allocations, "step");
}
BENCHMARK(BM_TwoControllerWritesAlone);
} // namespace
} // namespace KeyboardSelectorBench
