// The slider core against JUCE's own pieces: one drag step (time and allocations) against a
// rotary juce::Slider, one 120x120 knob paint against a plain component filling the same two
// pie segments, building 100 knobs from layout elements against 100 components placed by hand,
// the soft bar's paint against a juce::Slider bar, the other knob views against the soft knob,
// a click-and-drag sweep of 64 bars against the same drags without the selector, the knob's
// feedback trail against a gradient-stroked arc, the fader against a vertical juce::Slider,
// a drag step on the "double" kind against the plain one, a drag step on a "discretized" knob
// against a juce::Slider with a step interval, and the varying background's update through the
// attribute table against the same write straight to the drawable, the text slider's paint
// and value change against a juce::Label's, a drag step on a "magnetic" knob of 8 zones against
// the plain kind and a juce::Slider, a zone tooltip with two expressions against the
// slider's own tooltip line, the 26 kinds built on each view against as many plain sliders and
// juce::Sliders placed by hand, and a composition's attribute table built (its first request)
// against a copy of the view's table, and asked for again against a static's reference; a drag
// step through "doublemodfader" and an amount drag of "modulationdiscretized" on the bar and
// the knob against the plain kind and a juce::Slider, and a parent of 200 mixed sliders (one
// in mid-gesture) disabled and enabled against 200 plain sliders and 200 juce::Sliders; a
// secondary's notifications read by its exact id, with and without a selection, against a
// hand-written lookup; a fader strip slider's drag with what each step repaints painted
// against the plain strip and a juce::Slider; a ghost knob's paint against the bare kind and
// two arcs stroked by hand; and a shown value reaching a ghost knob against
// juce::Slider::setValue.

#include "jucekelvoralib/src/Catalogue/BuiltInElements.h"
#include "../../../wrapperlib/BenchAllocationCounter.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributesMap.h"
#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/actions/dispatchers/ClickAndDragSelector.h"
#include "jucekelvoralib/src/widgets/sliders/SliderCompositions.h"
#include "jucekelvoralib/src/widgets/sliders/Sliders.h"
#include "tests/support/StubParameterController.h"

#include "basictools/Resources.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cmath>
#include <iterator>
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
    explicit BenchController(uint32_t id) : StubParameterController(id, "P")
    {
        mValue = 0.5f;
        mMapping = id == kExponentialId ? MappingTools::PotardMapping{4, -1, 20.0f, 20000.0f, 4.0f, 0.5f}
                                        : MappingTools::PotardMapping{1, 2, 20.0f, 20000.0f, 1.0f, 0.5f};
    }
    // "E": 20 to 20000 on an exponential curve.
    static constexpr uint32_t kExponentialId = 3;
    // "F": a data parameter carrying a block of fed-back floats.
    static constexpr uint32_t kFeedbackId = 4;
    static constexpr size_t kBlockFloats = 256;
    // "H": a highlighted region's two bounds, none set.
    static constexpr uint32_t kRegionId = 6;
    float GetDefaultValue() override { return 0.5f; }
    bool IsMidiAssignable() const override { return true; }
    bool IsDataParameter() const override { return mParamId == kFeedbackId || mParamId == kRegionId; }
    void GetData(const void*& bytes, uint64_t& size) override
    {
        if (!IsDataParameter())
            return StubParameterController::GetData(bytes, size);
        bytes = mBlock.data();
        size = GetDataSize();
    }
    uint64_t GetDataSize() const override { return (mParamId == kRegionId ? 2 : mBlock.size()) * sizeof(float); }
    std::vector<float> mBlock = std::vector<float>(kBlockFloats, mParamId == kRegionId ? -1.0f : 0.5f);
};

class BenchBuilder : public UI::UIBuilder
{
public:
    BenchBuilder() : UIBuilder(nullptr, nullptr, nullptr, 0, &JuceKelvoraLib::Catalogue::BuiltInElements())
    {
        mShared.mBuilder = this;
        mShared.mGetParamId = [](const std::string&, const std::string& name, bool&) {
            static const std::map<std::string, uint32_t> ids{{"Q", 2u}, {"E", 3u}, {"F", 4u},
                                                             {"S", 5u}, {"H", 6u}, {"R", 7u}};
            const auto found = ids.find(name);
            return found != ids.end() ? found->second : 1u;
        };
    }
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, UI::SmartComponent*,
                                                                    UI::IViewControlled*) override
    {
        return new BenchController(id);
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController*, uint32_t) override {}
    UI::SShared& Shared() { return mShared; }
};

class NoPointer : public JuceKelvoraLib::ISliderPointerPort
{
public:
    bool CanMoveUnbounded(const juce::MouseEvent&) override { return false; }
    void SetUnbounded(const juce::MouseEvent&, bool) override {}
    void MovePointerTo(juce::Point<float>) override {}
};

juce::MouseEvent At(juce::Component& component, float y, bool dragged)
{
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {60.0f, y},
                            juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &component, &component, juce::Time(), {60.0f, 60.0f}, juce::Time(), 1, dragged);
}

struct SGui
{
    juce::ScopedJuceInitialiser_GUI mJuce;
    BenchBuilder mBuilder;
};

// Kept to the end of the process: the look and feel and the image cache outlive any static
// order that would end JUCE's runtime first.
SGui& Gui()
{
    static SGui* const gui = new SGui;
    return *gui;
}

// As the builder makes it: the factory, then the attributes every component reads.
ISlider* BuildKnob(const XmlTools::Node* node, const std::string& name)
{
    ISlider* knob = JuceKelvoraLib::CreateSlider(node, name, nullptr, Gui().mBuilder.Shared());
    UI::SmartComponent::GetSmartComponentAttribute(node, *knob, Gui().mBuilder.Shared());
    return knob;
}

// The element built and sized as the builder would.
std::unique_ptr<ISlider> MakeSlider(std::string text, int w, int h)
{
    XmlTools::Document document;
    document.parse<0>(text.data());
    std::unique_ptr<ISlider> slider(BuildKnob(document.first_node(), "K"));
    slider->setBounds(0, 0, w, h);
    slider->UpdateAfterChildrenLoading();
    return slider;
}

std::unique_ptr<ISlider> MakeKnob()
{
    return MakeSlider("<softknob param=\"P\" x=\"0\" y=\"0\" w=\"120\" h=\"120\" mapping-min=\"20\" "
                      "mapping-max=\"20000\" mapping-precision=\"2\" bg-color=\"FF808080\" fg-color=\"FFFF0000\"/>",
                      120, 120);
}

// Paints into an image of the component's size once per iteration, through its own paint or
// a slider's background.
template <class Paint>
void PaintLoop(benchmark::State& state, juce::Component& component, Paint paint)
{
    juce::Image image(juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    for (auto _ : state)
    {
        juce::Graphics g(image);
        paint(g);
    }
}

void PaintLoop(benchmark::State& state, ISlider& slider)
{
    PaintLoop(state, slider, [&](juce::Graphics& g) { slider.PaintBackground(g); });
}

// Press at 60, then drag steps between 40 and 50, each timed with its allocations.
void CountedDragSteps(benchmark::State& state, juce::Component& component)
{
    component.mouseDown(At(component, 60.0f, false));
    const juce::MouseEvent up = At(component, 40.0f, true);
    const juce::MouseEvent down = At(component, 50.0f, true);
    bool flip = false;
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        const BenchSupport::AllocationScope scope;
        component.mouseDrag(flip ? up : down);
        allocations += scope.Elapsed().mCount;
        flip = !flip;
    }
    component.mouseUp(At(component, 50.0f, true));
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_KnobDragStep(benchmark::State& state)
{
    auto knob = MakeKnob();
    NoPointer pointer;
    knob->SetPointerPort(&pointer);
    CountedDragSteps(state, *knob);
}
BENCHMARK(BM_KnobDragStep);

// A 120 x 120 juce::Slider of that style over the knob's range, given the same drag steps.
void JuceSliderDragSteps(benchmark::State& state, juce::Slider::SliderStyle style)
{
    Gui();
    juce::Slider slider(style, juce::Slider::NoTextBox);
    slider.setRange(20.0, 20000.0, 0.01);
    slider.setBounds(0, 0, 120, 120);
    CountedDragSteps(state, slider);
}

void BM_JuceRotarySliderDragStep(benchmark::State& state)
{
    JuceSliderDragSteps(state, juce::Slider::RotaryVerticalDrag);
}
BENCHMARK(BM_JuceRotarySliderDragStep);

void BM_KnobPaint(benchmark::State& state)
{
    auto knob = MakeKnob();
    PaintLoop(state, *knob);
}
BENCHMARK(BM_KnobPaint);

// The same two pie segments (the ring and the span at 0.5) filled by a plain component.
class TwoSegments : public juce::Component
{
public:
    void paint(juce::Graphics& g) override
    {
        const float angle = 2.6703539f;
        juce::Path ring;
        ring.addPieSegment(0.0f, 0.0f, 120.0f, 120.0f, -angle, angle, 0.6f);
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
    PaintLoop(state, component, [&](juce::Graphics& g) { component.paint(g); });
}
BENCHMARK(BM_PlainComponentTwoSegments);

void BM_CreateSlider100Knobs(benchmark::State& state)
{
    Gui();
    std::string text = "<softknob param=\"P\" x=\"0\" y=\"0\" w=\"56\" h=\"56\" bg-color=\"FF808080\" "
                       "fg-color=\"FFFF0000\"/>";
    XmlTools::Document document;
    document.parse<0>(text.data());
    for (auto _ : state)
    {
        UI::SmartComponent parent("parent");
        std::vector<std::unique_ptr<ISlider>> knobs;
        knobs.reserve(100);
        for (int i = 0; i < 100; ++i)
        {
            knobs.emplace_back(BuildKnob(document.first_node(), "K" + std::to_string(i)));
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
            components.push_back(std::make_unique<TwoSegments>());
            components.back()->setName("K" + std::to_string(i));
            components.back()->setBounds((i % 10) * 60, (i / 10) * 60, 56, 56);
            parent.addAndMakeVisible(*components.back());
        }
        benchmark::DoNotOptimize(components.data());
    }
}
BENCHMARK(BM_Place100PlainComponents);

void BM_SoftBarPaint(benchmark::State& state)
{
    Gui();
    const bool gradient = state.range(0) != 0;
    auto bar = MakeSlider(std::string("<softbar param=\"P\" x=\"0\" y=\"0\" w=\"200\" h=\"20\" horizontal=\"1\" "
                                      "bg-color=\"FF202020\" fg-color=\"FF0000FF\"") +
                              (gradient ? " fg-gradient=\"1\" gradient-size=\"0.5\"" : "") + "/>",
                          200, 20);
    PaintLoop(state, *bar);
}
BENCHMARK(BM_SoftBarPaint)->Arg(0)->Arg(1);

// JUCE's own slider of that style at 0.5, through its default look and feel.
void JuceSliderPaint(benchmark::State& state, juce::Slider::SliderStyle style, int w, int h)
{
    Gui();
    juce::Slider slider(style, juce::Slider::NoTextBox);
    slider.setRange(0.0, 1.0);
    slider.setValue(0.5, juce::dontSendNotification);
    slider.setBounds(0, 0, w, h);
    PaintLoop(state, slider, [&](juce::Graphics& g) { slider.paint(g); });
}

// The same size and value as the soft bar.
void BM_JuceLinearBarPaint(benchmark::State& state)
{
    JuceSliderPaint(state, juce::Slider::LinearBar, 200, 20);
}
BENCHMARK(BM_JuceLinearBarPaint);

void BM_SlidingKnobPaint(benchmark::State& state)
{
    Gui();
    auto knob = MakeSlider("<slidingknob param=\"P\" x=\"0\" y=\"0\" w=\"120\" h=\"120\" thumb-angle=\"0.3\" "
                           "bg-color=\"FF808080\" fg-color=\"FFFF0000\"/>",
                           120, 120);
    PaintLoop(state, *knob);
}
BENCHMARK(BM_SlidingKnobPaint);

// The pictures of the image knob, written once into a resource folder of their own.
void WriteKnobImages()
{
    static const bool written = [] {
        const juce::File folder =
            juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("vexo_slider_bench_images");
        folder.createDirectory();
        auto write = [&](const char* name, int size, juce::Colour colour, int height = 0) {
            juce::Image image(juce::Image::ARGB, size, height > 0 ? height : size, true);
            image.clear(image.getBounds(), colour);
            const juce::File file = folder.getChildFile(name);
            file.deleteFile();
            juce::FileOutputStream stream(file);
            juce::PNGImageFormat().writeImageToStream(image, stream);
        };
        write("bg.png", 120, juce::Colour(0xFF00FF00u));
        write("center.png", 40, juce::Colour(0xFFFF0000u));
        for (const char* frame : {"strip_41.png", "strip_42.png", "strip_43.png", "strip_44.png"})
            write(frame, 8, juce::Colour(0xFF4080C0u));
        // A two-frame strip for a 24 x 100 fader.
        write("fad_1.png", 24, juce::Colour(0xFF203040u), 100);
        write("fad_2.png", 24, juce::Colour(0xFF304050u), 100);
        Kelvora::Resources::Instance()->AddNewResourcesPath(folder.getFullPathName().toStdString() + "/");
        return true;
    }();
    (void)written;
}

void BM_SoftImageKnobPaint(benchmark::State& state)
{
    Gui();
    WriteKnobImages();
    auto knob = MakeSlider("<softimageknob param=\"P\" x=\"0\" y=\"0\" w=\"120\" h=\"120\" bg-image=\"bg.png\" "
                           "bg-image-color=\"40FF0000\" center-image=\"center.png\" center-image-x=\"40\" "
                           "center-image-y=\"40\" bg-color=\"FF808080\" fg-color=\"FFFF0000\"/>",
                           120, 120);
    PaintLoop(state, *knob);
}
BENCHMARK(BM_SoftImageKnobPaint);
// ---- A sweep across a row of 64 bar sliders: press the first, one drag event over each bar,
// release; with the click-and-drag selector handing the gesture from bar to bar, against the
// same events sent to the pressed bar with no selector. Time per drag event (items) and
// allocations per event.

constexpr int kSweepBars = 64;
constexpr int kSweepBarW = 16;
constexpr int kSweepBarH = 100;

// A panel with the row of bars, each reporting its press at the press.
struct SRow
{
    SRow()
    {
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
    juce::MouseEvent At(float x, bool dragged)
    {
        ISlider& first = *mBars.front();
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {x, 50.0f},
                                juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f,
                                0.0f, &first, &first, juce::Time(), {8.0f, 50.0f}, juce::Time(), 1, dragged);
    }

    NoPointer mPointer;
    UI::SmartComponent mPanel{"P"};
    std::vector<ISlider*> mBars;
};

void Sweep(benchmark::State& state, bool withSelector)
{
    SRow row;
    std::unique_ptr<UI::ClickAndDragSelector> selector;
    if (withSelector)
    {
        selector = std::make_unique<UI::ClickAndDragSelector>("S", &row.mPanel);
        for (ISlider* bar : row.mBars)
            selector->AddChild(bar);
    }
    std::vector<juce::MouseEvent> drags;
    for (int i = 0; i < kSweepBars; ++i)
        drags.push_back(row.At(static_cast<float>(i * kSweepBarW + kSweepBarW / 2), true));
    ISlider& first = *row.mBars.front();
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        first.mouseDown(row.At(8.0f, false));
        const BenchSupport::AllocationScope scope;
        for (const juce::MouseEvent& drag : drags)
            first.mouseDrag(drag);
        allocations += scope.Elapsed().mCount;
        first.mouseUp(drags.back());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSweepBars);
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
// ---- The knob's feedback trail at 120 and 300 pixels: the first paint of a record renders
// its gradient image, a repeated one draws the kept image again. Against a plain component
// stroking the same arc with a two-colour gradient.

void BM_KnobFeedbackTrail(benchmark::State& state)
{
    Gui();
    const int size = static_cast<int>(state.range(0));
    const bool repeated = state.range(1) != 0;
    const std::string side = std::to_string(size);
    auto slider = MakeSlider("<softknob param=\"P\" x=\"0\" y=\"0\" w=\"" + side + "\" h=\"" + side + "\"/>",
                             size, size);
    juce::Image image(juce::Image::ARGB, size, size, true);
    JuceKelvoraLib::SFeedbackStatistics trail{0.2f, 0.8f, 0.5f, 0.25f, 1.0f};
    const juce::Colour red(0xFFFF0000u);
    const juce::Colour none(0x00FFFFFFu);
    {
        juce::Graphics g(image);
        slider->PaintFeedbackTrail(g, trail, red, none, 1);
    }
    uint64_t allocations = 0;
    bool flip = false;
    for (auto _ : state)
    {
        if (!repeated)
        {
            // A new average each time: the image is rendered again.
            trail.mAverage = flip ? 0.5f : 0.51f;
            flip = !flip;
        }
        juce::Graphics g(image);
        const BenchSupport::AllocationScope scope;
        slider->PaintFeedbackTrail(g, trail, red, none, 1);
        allocations += scope.Elapsed().mCount;
    }
    state.counters["allocs_per_paint"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_KnobFeedbackTrail)->Args({120, 0})->Args({120, 1})->Args({300, 0})->Args({300, 1});

class GradientArc : public juce::Component
{
public:
    void paint(juce::Graphics& g) override
    {
        const float m = static_cast<float>(getWidth() / 2);
        const float ring = 0.4f * m;
        const float angle = 2.6703539f;
        juce::Path arc;
        arc.addCentredArc(m, m, m - ring / 2.0f, m - ring / 2.0f, 0.0f, (2.0f * 0.2f - 1.0f) * angle,
                          (2.0f * 0.8f - 1.0f) * angle, true);
        g.setGradientFill(juce::ColourGradient(juce::Colour(0x3FFF0000u), 0.0f, m, juce::Colour(0xFFFF0000u),
                                               2.0f * m, m, false));
        g.strokePath(arc, juce::PathStrokeType(ring));
    }
};

void BM_PlainGradientArc(benchmark::State& state)
{
    Gui();
    const int size = static_cast<int>(state.range(0));
    GradientArc component;
    component.setBounds(0, 0, size, size);
    juce::Image image(juce::Image::ARGB, size, size, true);
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        juce::Graphics g(image);
        const BenchSupport::AllocationScope scope;
        component.paint(g);
        allocations += scope.Elapsed().mCount;
    }
    state.counters["allocs_per_paint"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlainGradientArc)->Arg(120)->Arg(300);

// ---- The fader's shape thumb with glow on the plain view, 30 x 200, against a vertical
// juce::Slider through its default look and feel.

void BM_FaderPaint(benchmark::State& state)
{
    Gui();
    auto fader = MakeSlider("<slider param=\"P\" type=\"fader\" x=\"0\" y=\"0\" w=\"30\" h=\"200\" "
                            "fader-size=\"20\" fader-color=\"FFFF0000\" fader-glow-size=\"5\"/>",
                            30, 200);
    PaintLoop(state, *fader);
}
BENCHMARK(BM_FaderPaint);

void BM_JuceLinearVerticalPaint(benchmark::State& state)
{
    JuceSliderPaint(state, juce::Slider::LinearVertical, 30, 200);
}
BENCHMARK(BM_JuceLinearVerticalPaint);

// ---- One drag step on the "double" kind (its mouse and sensitivity hooks run) against the
// plain kind on the same view.

void DragStep(benchmark::State& state, const std::string& element)
{
    Gui();
    auto slider = MakeSlider(element, 120, 120);
    NoPointer pointer;
    slider->SetPointerPort(&pointer);
    slider->mouseDown(At(*slider, 60.0f, false));
    const juce::MouseEvent up = At(*slider, 40.0f, true);
    const juce::MouseEvent down = At(*slider, 50.0f, true);
    bool flip = false;
    for (auto _ : state)
    {
        slider->mouseDrag(flip ? up : down);
        flip = !flip;
    }
    slider->mouseUp(At(*slider, 50.0f, true));
}

void BM_DoubleDragStep(benchmark::State& state)
{
    DragStep(state, "<slider param=\"P\" type=\"double\" x=\"0\" y=\"0\" w=\"120\" h=\"120\">"
                    "<multiple_params param=\"Q\" title=\"secondary\"/></slider>");
}
BENCHMARK(BM_DoubleDragStep);

void BM_NoFeatureDragStep(benchmark::State& state)
{
    DragStep(state, "<slider param=\"P\" x=\"0\" y=\"0\" w=\"120\" h=\"120\"/>");
}
BENCHMARK(BM_NoFeatureDragStep);

// ---- One drag step on a "magnetic" knob of 8 zones (magnets between linear pieces), with its
// allocations, against the plain kind above and the rotary juce::Slider of BM_KnobDragStep's
// comparison, fed the same events.

const char* const kEightZones = "<zone from=\"0\" to=\"0.2\" val-from=\"0\" val-to=\"0.2\"/>"
                                "<zone from=\"0.2\" to=\"0.25\" val=\"0.2\"/>"
                                "<zone from=\"0.25\" to=\"0.45\" val-from=\"0.2\" val-to=\"0.45\"/>"
                                "<zone from=\"0.45\" to=\"0.55\" val=\"0.5\"/>"
                                "<zone from=\"0.55\" to=\"0.75\" val-from=\"0.55\" val-to=\"0.75\"/>"
                                "<zone from=\"0.75\" to=\"0.8\" val=\"0.75\"/>"
                                "<zone from=\"0.8\" to=\"0.95\" val-from=\"0.75\" val-to=\"0.95\"/>"
                                "<zone from=\"0.95\" to=\"1\" val=\"1\"/>";

void BM_MagneticDragStep(benchmark::State& state)
{
    Gui();
    auto slider = MakeSlider(std::string("<softknob param=\"P\" type=\"magnetic\" x=\"0\" y=\"0\" w=\"120\" "
                                         "h=\"120\">") +
                                 kEightZones + "</softknob>",
                             120, 120);
    NoPointer pointer;
    slider->SetPointerPort(&pointer);
    CountedDragSteps(state, *slider);
}
BENCHMARK(BM_MagneticDragStep);

// ---- The tooltip lines: a magnet zone's text with two expression blocks against the slider's
// own value line.

void TooltipBuild(benchmark::State& state, const std::string& element)
{
    Gui();
    auto slider = MakeSlider(element, 120, 120);
    std::vector<UI::SParamInfo> lines;
    for (auto _ : state)
    {
        lines.clear();
        slider->GetParamInfos(lines);
        benchmark::DoNotOptimize(lines.data());
    }
}

void BM_MagneticTooltip(benchmark::State& state)
{
    TooltipBuild(state, "<softknob param=\"P\" type=\"magnetic\" x=\"0\" y=\"0\" w=\"120\" h=\"120\">"
                        "<zone from=\"0\" to=\"1\" val-from=\"0\" val-to=\"1\" "
                        "tooltip=\"{nval*100:1} % ({mval})\"/></softknob>");
}
BENCHMARK(BM_MagneticTooltip);

void BM_SliderOwnTooltip(benchmark::State& state)
{
    TooltipBuild(state, "<softknob param=\"P\" x=\"0\" y=\"0\" w=\"120\" h=\"120\"/>");
}
BENCHMARK(BM_SliderOwnTooltip);

// ---- One drag step on a "discretized" knob (5 steps over an exponential 20 to 20000) against
// a rotary juce::Slider snapping to the same 5 values, driven by the same events.

void BM_DiscretizedKnobDragStep(benchmark::State& state)
{
    Gui();
    auto knob = MakeSlider("<softknob param=\"E\" type=\"discretized\" steps=\"5\" x=\"0\" y=\"0\" w=\"120\" "
                           "h=\"120\"/>",
                           120, 120);
    NoPointer pointer;
    knob->SetPointerPort(&pointer);
    knob->mouseDown(At(*knob, 60.0f, false));
    // 150 px apart: each event snaps to the other end of the first step, and writes it.
    const juce::MouseEvent up = At(*knob, -90.0f, true);
    const juce::MouseEvent down = At(*knob, 60.0f, true);
    bool flip = false;
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        const BenchSupport::AllocationScope scope;
        knob->mouseDrag(flip ? up : down);
        allocations += scope.Elapsed().mCount;
        flip = !flip;
    }
    knob->mouseUp(At(*knob, 60.0f, true));
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["position"] = knob->GetPosition(JuceKelvoraLib::DeclarativeUI::kCurrentParamId);
}
BENCHMARK(BM_DiscretizedKnobDragStep);

void BM_JuceSteppedRotarySliderDragStep(benchmark::State& state)
{
    Gui();
    juce::Slider slider(juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
    slider.setRange(20.0, 20000.0, (20000.0 - 20.0) / 4.0);
    slider.setBounds(0, 0, 120, 120);
    slider.mouseDown(At(slider, 60.0f, false));
    const juce::MouseEvent up = At(slider, -90.0f, true);
    const juce::MouseEvent down = At(slider, 60.0f, true);
    bool flip = false;
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        const BenchSupport::AllocationScope scope;
        slider.mouseDrag(flip ? up : down);
        allocations += scope.Elapsed().mCount;
        flip = !flip;
    }
    slider.mouseUp(At(slider, 60.0f, true));
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["value"] = slider.getValue();
}
BENCHMARK(BM_JuceSteppedRotarySliderDragStep);

// ---- The varying background's update per parameter notification: the feature's hook, which
// reads and writes "bg-color" through the slider's attribute table, against the same alpha
// written straight through the drawable's own accessors.

std::unique_ptr<ISlider> MakeVaryingSlider()
{
    return MakeSlider("<slider param=\"P\" type=\"hiddenandvarying\" bg-color=\"FF3060A0\" x=\"0\" y=\"0\" "
                      "w=\"100\" h=\"40\"/>",
                      100, 40);
}

void BM_VaryingColourNotification(benchmark::State& state)
{
    Gui();
    auto slider = MakeVaryingSlider();
    auto& feature = dynamic_cast<JuceKelvoraLib::WithVaryingColor&>(*slider);
    JuceKelvoraLib::IParameterController* controller = slider->GetParamController(1);
    bool flip = false;
    for (auto _ : state)
    {
        controller->SetValue(flip ? 0.3f : 0.7f, false);
        feature.OnParamValueChanged(1);
        flip = !flip;
    }
    benchmark::DoNotOptimize(slider->GetBgColour());
}
BENCHMARK(BM_VaryingColourNotification);

// The feature's steps by hand: the painted position, its distance from 0.5 over 0.5, the alpha
// between 0.5 and 1, the colour written through the drawable and the repaint.
void WriteAlphaByHand(ISlider& slider)
{
    if (slider.GetPaintedParamId() != 1)
        return;
    const float c = std::clamp(std::fabs(slider.GetPosition(1) - 0.5f) / 0.5f, 0.0f, 1.0f);
    const float alpha = 0.5f + 0.5f * c;
    slider.SetBgColour(slider.GetBgColour().withAlpha(static_cast<uint8_t>(alpha * 255.996f)));
    slider.repaint();
}

void BM_PlainDrawableColourWrite(benchmark::State& state)
{
    Gui();
    auto slider = MakeVaryingSlider();
    JuceKelvoraLib::IParameterController* controller = slider->GetParamController(1);
    bool flip = false;
    for (auto _ : state)
    {
        controller->SetValue(flip ? 0.3f : 0.7f, false);
        WriteAlphaByHand(*slider);
        flip = !flip;
    }
    benchmark::DoNotOptimize(slider->GetBgColour());
}
BENCHMARK(BM_PlainDrawableColourWrite);

// The whole notification of the slider (the view's part, then the features'), against the plain
// kind's notification followed by the write by hand.
void BM_VaryingSliderNotification(benchmark::State& state)
{
    Gui();
    auto slider = MakeVaryingSlider();
    JuceKelvoraLib::IParameterController* controller = slider->GetParamController(1);
    bool flip = false;
    for (auto _ : state)
    {
        controller->SetValue(flip ? 0.3f : 0.7f, false);
        slider->OnParamValueChanged(1);
        flip = !flip;
    }
    benchmark::DoNotOptimize(slider->GetBgColour());
}
BENCHMARK(BM_VaryingSliderNotification);

void BM_PlainSliderNotificationAndColourWrite(benchmark::State& state)
{
    Gui();
    auto slider = MakeSlider("<slider param=\"P\" bg-color=\"FF3060A0\" x=\"0\" y=\"0\" w=\"100\" h=\"40\"/>", 100, 40);
    JuceKelvoraLib::IParameterController* controller = slider->GetParamController(1);
    bool flip = false;
    for (auto _ : state)
    {
        controller->SetValue(flip ? 0.3f : 0.7f, false);
        slider->OnParamValueChanged(1);
        WriteAlphaByHand(*slider);
        flip = !flip;
    }
    benchmark::DoNotOptimize(slider->GetBgColour());
}
BENCHMARK(BM_PlainSliderNotificationAndColourWrite);

// One feedback update (a block of 256 floats appended to a history of 1024, then its
// statistics) through the slider, against the same append and scan on a hand-written fixed
// ring and on a vector that erases its front, as a literal reading of the history would.

// The new block of one update: the previous one moved a little.
void NextBlock(std::vector<float>& block, uint32_t& seed)
{
    for (float& value : block)
    {
        seed = seed * 1664525u + 1013904223u;
        value = static_cast<float>(seed >> 8) * (1.0f / 16777216.0f);
    }
}

// The statistics' scan over values oldest first: newest to oldest for the extremes, then the
// mean of the newest window.
template <class Values>
JuceKelvoraLib::SFeedbackStatistics ScanHistory(const Values& values, size_t count, size_t capacity, size_t window)
{
    JuceKelvoraLib::SFeedbackStatistics s;
    s.mLowest = 1.0f;
    s.mHighest = 0.0f;
    const auto h = static_cast<float>(capacity);
    size_t lowestAt = 0;
    size_t highestAt = 0;
    for (size_t k = count; k-- > 0;)
    {
        const float v = values[k];
        if (v < s.mLowest)
        {
            s.mLowest = v;
            lowestAt = k;
        }
        if (v > s.mHighest)
        {
            s.mHighest = v;
            highestAt = k;
        }
    }
    s.mLowestPosition = (h - static_cast<float>(count) + static_cast<float>(lowestAt) + 1.0f) / h;
    s.mHighestPosition = (h - static_cast<float>(count) + static_cast<float>(highestAt) + 1.0f) / h;
    const size_t w = window != 0 && count >= window ? window : count;
    double sum = 0.0;
    for (size_t k = count - w; k < count; ++k)
        sum += values[k];
    s.mAverage = static_cast<float>(sum / static_cast<double>(w));
    return s;
}

void BM_FeedbackUpdate(benchmark::State& state)
{
    Gui();
    auto slider = MakeSlider("<slider param=\"P\" type=\"feedback\" feedback-history-size=\"" +
                                 std::to_string(state.range(0)) +
                                 "\" feedback-data-size=\"1024\" feedback-smooth-window=\"64\" x=\"0\" y=\"0\" "
                                 "w=\"120\" h=\"120\"><multiple_params param=\"F\" title=\"feedback\"/></slider>",
                             120, 120);
    auto& controller = dynamic_cast<BenchController&>(*slider->GetParamController(BenchController::kFeedbackId));
    uint32_t seed = 1;
    // The first updates fill the ring: what follows is the steady state.
    for (int64_t i = 0; i < state.range(0) / 256 + 1; ++i)
    {
        NextBlock(controller.mBlock, seed);
        slider->OnParamValueChanged(BenchController::kFeedbackId);
    }
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        NextBlock(controller.mBlock, seed);
        state.ResumeTiming();
        const BenchSupport::AllocationScope scope;
        slider->OnParamValueChanged(BenchController::kFeedbackId);
        allocations += scope.Elapsed().mCount;
    }
    state.counters["allocs_per_update"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FeedbackUpdate)->Arg(1024)->Arg(65536);

// A fixed ring by hand: the newest value overwrites the oldest.
class HandRing
{
public:
    explicit HandRing(size_t capacity) : mValues(capacity) {}
    void Append(const float* values, size_t count)
    {
        for (size_t i = count > mValues.size() ? count - mValues.size() : 0; i < count; ++i)
        {
            mValues[(mStart + mCount) % mValues.size()] = values[i];
            if (mCount < mValues.size())
                ++mCount;
            else
                mStart = (mStart + 1) % mValues.size();
        }
    }
    float operator[](size_t k) const { return mValues[(mStart + k) % mValues.size()]; }
    size_t Count() const { return mCount; }
    size_t Capacity() const { return mValues.size(); }

private:
    std::vector<float> mValues;
    size_t mStart = 0;
    size_t mCount = 0;
};

void BM_HandRingFeedbackUpdate(benchmark::State& state)
{
    std::vector<float> block(BenchController::kBlockFloats);
    const auto historySize = static_cast<size_t>(state.range(0));
    HandRing ring(historySize);
    uint32_t seed = 1;
    JuceKelvoraLib::SFeedbackStatistics last;
    for (size_t i = 0; i < historySize / 256 + 1; ++i)
    {
        NextBlock(block, seed);
        ring.Append(block.data(), block.size());
    }
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        NextBlock(block, seed);
        state.ResumeTiming();
        const BenchSupport::AllocationScope scope;
        ring.Append(block.data(), block.size());
        last = ScanHistory(ring, ring.Count(), ring.Capacity(), 64);
        benchmark::DoNotOptimize(last);
        allocations += scope.Elapsed().mCount;
    }
    state.counters["allocs_per_update"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HandRingFeedbackUpdate)->Arg(1024)->Arg(65536);

void BM_VectorEraseFeedbackUpdate(benchmark::State& state)
{
    std::vector<float> block(BenchController::kBlockFloats);
    std::vector<float> history;
    const auto historySize = static_cast<size_t>(state.range(0));
    uint32_t seed = 1;
    auto append = [&] {
        const size_t overflow =
            history.size() + block.size() > historySize ? history.size() + block.size() - historySize : 0;
        history.erase(history.begin(), history.begin() + static_cast<std::ptrdiff_t>(overflow));
        history.insert(history.end(), block.begin(), block.end());
    };
    for (size_t i = 0; i < historySize / 256 + 1; ++i)
    {
        NextBlock(block, seed);
        append();
    }
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        NextBlock(block, seed);
        state.ResumeTiming();
        const BenchSupport::AllocationScope scope;
        append();
        JuceKelvoraLib::SFeedbackStatistics s = ScanHistory(history, history.size(), historySize, 64);
        benchmark::DoNotOptimize(s);
        allocations += scope.Elapsed().mCount;
    }
    state.counters["allocs_per_update"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_VectorEraseFeedbackUpdate)->Arg(1024)->Arg(65536);

// The modulation knob's paint (the ring without its value span, the amount's range in the
// inner band) against BM_KnobPaint's plain knob in the same run.
void BM_ModulationKnobPaint(benchmark::State& state)
{
    Gui();
    auto knob = MakeSlider("<softknob param=\"P\" type=\"modulation\" mod-assign-always-on=\"1\" x=\"0\" "
                           "y=\"0\" w=\"120\" h=\"120\" mapping-min=\"20\" mapping-max=\"20000\" "
                           "mapping-precision=\"2\" bg-color=\"FF808080\" fg-color=\"FFFF0000\">"
                           "<multiple_params param=\"Q\" title=\"mod-amount\"/></softknob>",
                           120, 120);
    knob->GetParamController(2)->SetValue(0.8f, false);
    PaintLoop(state, *knob);
}
BENCHMARK(BM_ModulationKnobPaint);
} // namespace

namespace
{
// The product's value text: 88 x 18, its font and accent, the value with its unit.
std::unique_ptr<ISlider> MakeValueText()
{
    return MakeSlider("<textslider param=\"E\" x=\"0\" y=\"0\" w=\"88\" h=\"18\" fontsize=\"12\" text-color=\"FF4FC3F7\" "
                      "text-justify=\"33\" display-unit=\"1\"/>",
                      88, 18);
}

void BM_TextSliderPaint(benchmark::State& state)
{
    auto slider = MakeValueText();
    PaintLoop(state, *slider);
}
BENCHMARK(BM_TextSliderPaint);

void BM_JuceLabelPaint(benchmark::State& state)
{
    auto slider = MakeValueText();
    juce::Label label;
    label.setBounds(0, 0, 88, 18);
    label.setFont(slider->GetFont());
    label.setJustificationType(juce::Justification(33));
    label.setColour(juce::Label::textColourId, juce::Colour(0xFF4FC3F7u));
    label.setText(slider->GetText(), juce::dontSendNotification);
    PaintLoop(state, label, [&](juce::Graphics& g) { static_cast<juce::Component&>(label).paint(g); });
}
BENCHMARK(BM_JuceLabelPaint);

// One value change: the text determined and set, and the repaint asked for.
void BM_TextSliderValueChange(benchmark::State& state)
{
    auto slider = MakeValueText();
    JuceKelvoraLib::IParameterController* controller = slider->GetParamController(BenchController::kExponentialId);
    bool flip = false;
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        const BenchSupport::AllocationScope scope;
        controller->SetValue(flip ? 0.25f : 0.75f, false);
        slider->OnParamValueChanged(BenchController::kExponentialId);
        allocations += scope.Elapsed().mCount;
        flip = !flip;
    }
    state.counters["allocs_per_change"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TextSliderValueChange);

void BM_JuceLabelSetText(benchmark::State& state)
{
    Gui();
    juce::Label label;
    label.setBounds(0, 0, 88, 18);
    bool flip = false;
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        const BenchSupport::AllocationScope scope;
        label.setText(juce::String(flip ? 112.5 : 2236.1, 1), juce::dontSendNotification);
        allocations += scope.Elapsed().mCount;
        flip = !flip;
    }
    state.counters["allocs_per_change"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_JuceLabelSetText);

// ---- The factory on every view ----

// Each kind but the plain one with what its features need, in the kind list's order.
struct SBenchKind
{
    const char* mType;
    const char* mAttributes;
    const char* mChildren;
};
#define VEXO_BENCH_AMOUNT "<multiple_params param=\"R\" title=\"mod-amount\"/>"
#define VEXO_BENCH_SECONDARY "<multiple_params param=\"Q\" title=\"secondary\"/>"
#define VEXO_BENCH_ZONE "<zone from=\"0\" to=\"1\" val-from=\"0\" val-to=\"1\"/>"
#define VEXO_BENCH_SWITCH "<multiple_params param=\"S\" title=\"Switch\"/>"
#define VEXO_BENCH_REGION "<multiple_params param=\"H\" title=\"highlighted-region\"/>"
const SBenchKind kBenchKinds[] = {
    {"fader", " fader-size=\"10\"", ""},
    {"double", "", VEXO_BENCH_SECONDARY},
    {"modulation", "", VEXO_BENCH_AMOUNT},
    {"feedback", "", ""},
    {"ghost", "", ""},
    {"ghostfader", " fader-size=\"10\"", ""},
    {"magnetic", "", VEXO_BENCH_ZONE},
    {"doublemagnetic", "", VEXO_BENCH_SECONDARY VEXO_BENCH_ZONE},
    {"magneticfader", " fader-size=\"10\"", VEXO_BENCH_ZONE},
    {"magneticmodulation", "", VEXO_BENCH_AMOUNT VEXO_BENCH_ZONE},
    {"hiddenandvarying", "", ""},
    {"mapped_sensitivity", "", ""},
    {"doubleandmod", "", VEXO_BENCH_AMOUNT VEXO_BENCH_SECONDARY},
    {"modfader", " fader-size=\"10\"", VEXO_BENCH_AMOUNT},
    {"doublemodfader", " fader-size=\"10\"", VEXO_BENCH_AMOUNT VEXO_BENCH_SECONDARY},
    {"constrained", "", "<multiple_params param=\"Q\" title=\"constrain-upper\"/>"},
    {"customreset", "", ""},
    {"switch", "", VEXO_BENCH_SWITCH},
    {"discretized", "", ""},
    {"highlight", "", VEXO_BENCH_REGION},
    {"modulationhighlight", "", VEXO_BENCH_AMOUNT VEXO_BENCH_REGION},
    {"magneticmodulationhighlight", "", VEXO_BENCH_AMOUNT VEXO_BENCH_REGION VEXO_BENCH_ZONE},
    {"mouseupnotifier", "", VEXO_BENCH_SECONDARY},
    {"magneticswitch", "", VEXO_BENCH_SWITCH VEXO_BENCH_ZONE},
    {"magneticfaderswitch", " fader-size=\"10\"", VEXO_BENCH_SWITCH VEXO_BENCH_ZONE},
    {"modulationdiscretized", "", VEXO_BENCH_AMOUNT},
    {"ghostmodulation", "", VEXO_BENCH_AMOUNT},
};
#undef VEXO_BENCH_AMOUNT
#undef VEXO_BENCH_SECONDARY
#undef VEXO_BENCH_ZONE
#undef VEXO_BENCH_SWITCH
#undef VEXO_BENCH_REGION
constexpr int kBenchKindCount = static_cast<int>(std::size(kBenchKinds));

const char* const kBenchViews[] = {"slider",      "softbar",     "softknob",   "softimageknob",
                                   "slidingknob", "imageslider", "textslider", "imagetextslider"};

// The elements of one view: every kind, or as many of the plain kind.
std::vector<std::string> BenchElements(const std::string& view, bool plain)
{
    const std::string strip = view == "imageslider" || view == "imagetextslider" ? " image=\"strip_4.png\"" : "";
    std::vector<std::string> elements;
    for (const SBenchKind& kind : kBenchKinds)
    {
        const std::string type = plain ? std::string() : std::string(" type=\"") + kind.mType + "\"";
        elements.push_back("<" + view + " param=\"P\" x=\"0\" y=\"0\" w=\"56\" h=\"56\"" + type + strip +
                           (plain ? "" : kind.mAttributes) + ">" + (plain ? "" : kind.mChildren) + "</" + view + ">");
    }
    return elements;
}

void SetPerSliderCounters(benchmark::State& state, uint64_t allocations)
{
    // Seconds per slider, shown with its SI prefix ("21.6u": 21.6 microseconds).
    state.counters["time_per_slider"] = benchmark::Counter(
        kBenchKindCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_slider"] = benchmark::Counter(
        static_cast<double>(allocations) / kBenchKindCount, benchmark::Counter::kAvgIterations);
}

// The allocations of one iteration counted; the sliders deleted outside the timing.
template <class T>
void TakeDown(benchmark::State& state, std::vector<std::unique_ptr<T>>& sliders,
              const BenchSupport::AllocationScope& scope, uint64_t& allocations)
{
    benchmark::DoNotOptimize(sliders.data());
    allocations += scope.Elapsed().mCount;
    state.PauseTiming();
    sliders.clear();
    state.ResumeTiming();
}

// The 26 kinds built through the factory on the view of the argument (plain: as many
// sliders of the plain kind), each placed in a parent.
void CreateOnView(benchmark::State& state, bool plain)
{
    Gui();
    WriteKnobImages();
    const char* view = kBenchViews[state.range(0)];
    state.SetLabel(view);
    std::vector<std::string> texts = BenchElements(view, plain);
    std::vector<std::unique_ptr<XmlTools::Document>> documents;
    for (std::string& text : texts)
    {
        documents.push_back(std::make_unique<XmlTools::Document>());
        documents.back()->parse<0>(text.data());
    }
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        const BenchSupport::AllocationScope scope;
        UI::SmartComponent parent("parent");
        std::vector<std::unique_ptr<ISlider>> sliders;
        sliders.reserve(documents.size());
        for (size_t i = 0; i < documents.size(); ++i)
        {
            sliders.emplace_back(BuildKnob(documents[i]->first_node(), "K" + std::to_string(i)));
            sliders.back()->setBounds(static_cast<int>(i % 8) * 60, static_cast<int>(i / 8) * 60, 56, 56);
            parent.addAndMakeVisible(*sliders.back());
        }
        TakeDown(state, sliders, scope, allocations);
    }
    SetPerSliderCounters(state, allocations);
}

void BM_CreateSliderEveryKind(benchmark::State& state)
{
    CreateOnView(state, false);
}
BENCHMARK(BM_CreateSliderEveryKind)->DenseRange(0, 7);

void BM_CreateSliderPlainKind(benchmark::State& state)
{
    CreateOnView(state, true);
}
BENCHMARK(BM_CreateSliderPlainKind)->DenseRange(0, 7);

void BM_PlaceJuceSlidersByHand(benchmark::State& state)
{
    Gui();
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        const BenchSupport::AllocationScope scope;
        juce::Component parent;
        std::vector<std::unique_ptr<juce::Slider>> sliders;
        sliders.reserve(kBenchKindCount);
        for (int i = 0; i < kBenchKindCount; ++i)
        {
            sliders.push_back(std::make_unique<juce::Slider>(juce::Slider::RotaryHorizontalVerticalDrag,
                                                             juce::Slider::NoTextBox));
            sliders.back()->setName("K" + juce::String(i));
            sliders.back()->setRange(0.0, 1.0);
            sliders.back()->setValue(0.5, juce::dontSendNotification);
            sliders.back()->setBounds((i % 8) * 60, (i / 8) * 60, 56, 56);
            parent.addAndMakeVisible(*sliders.back());
        }
        TakeDown(state, sliders, scope, allocations);
    }
    SetPerSliderCounters(state, allocations);
}
BENCHMARK(BM_PlaceJuceSlidersByHand);

// ---- The attribute tables ----

using BenchMagneticModulationHighlight =
    JuceKelvoraLib::SliderComposer<JuceKelvoraLib::SoftKnob, JuceKelvoraLib::MagneticModulationHighlight,
                                   JuceKelvoraLib::WithMagnetism, JuceKelvoraLib::WithModulationDisplay,
                                   JuceKelvoraLib::WithHighlightedRegion>;

// A table made at each iteration: its time, its bytes and its entries.
template <class Make>
void TableLoop(benchmark::State& state, Make make)
{
    Gui();
    uint64_t bytes = 0;
    size_t entries = 0;
    for (auto _ : state)
    {
        const BenchSupport::AllocationScope scope;
        const JuceKelvoraLib::AttributesMap table = make();
        bytes += scope.Elapsed().mBytes;
        entries = table.GetEntries().size();
        benchmark::DoNotOptimize(&table);
    }
    state.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
    state.counters["entries"] = static_cast<double>(entries);
}

// What the first request of a class costs: its table built (here the soft knob's largest kind).
void BM_FirstCompositionTable(benchmark::State& state)
{
    TableLoop(state, [] { return BenchMagneticModulationHighlight::BuildAttributesMap(); });
}
BENCHMARK(BM_FirstCompositionTable);

void BM_CopyViewTable(benchmark::State& state)
{
    TableLoop(state, [] { return JuceKelvoraLib::SoftKnob::ViewAttributesMap(); });
}
BENCHMARK(BM_CopyViewTable);

// A later request: the class's table through the virtual call.
void BM_LaterCompositionTable(benchmark::State& state)
{
    auto knob = MakeSlider("<softknob param=\"P\" x=\"0\" y=\"0\" w=\"56\" h=\"56\" type=\"magneticmodulationhighlight\">"
                           "<multiple_params param=\"R\" title=\"mod-amount\"/>"
                           "<multiple_params param=\"H\" title=\"highlighted-region\"/>"
                           "<zone from=\"0\" to=\"1\" val-from=\"0\" val-to=\"1\"/></softknob>",
                           56, 56);
    const JuceKelvoraLib::AttributesHolder& holder = *knob;
    for (auto _ : state)
        benchmark::DoNotOptimize(&holder.GetAttributesMap());
}
BENCHMARK(BM_LaterCompositionTable);

const JuceKelvoraLib::AttributesMap& BenchStaticTable()
{
    static const JuceKelvoraLib::AttributesMap table = JuceKelvoraLib::SoftKnob::ViewAttributesMap();
    return table;
}

void BM_StaticTableReference(benchmark::State& state)
{
    Gui();
    const JuceKelvoraLib::AttributesMap& (*volatile get)() = &BenchStaticTable;
    for (auto _ : state)
        benchmark::DoNotOptimize(&get());
}
BENCHMARK(BM_StaticTableReference);

// ---- Drag steps through the kinds whose hooks end an abandoned gesture or snap on the moved
// parameter's grid. First argument: 0 the soft bar, 1 the soft knob; second: 0 the plain kind,
// 1 "doublemodfader" (the main drag through its three features), 2 "modulationdiscretized" (an
// amount drag without a dead zone: the amount's mapping read at each step).

void BM_ComposedDragStep(benchmark::State& state)
{
    Gui();
    const std::string view = state.range(0) == 0 ? "softbar" : "softknob";
    const char* const kinds[] = {"", " type=\"doublemodfader\" fader-size=\"10\"",
                                 " type=\"modulationdiscretized\" steps=\"5\" mod-dead-zone=\"0\" "
                                 "mod-assign-always-on=\"1\""};
    const char* const children[] = {"",
                                    "<multiple_params param=\"R\" title=\"mod-amount\"/>"
                                    "<multiple_params param=\"Q\" title=\"secondary\"/>",
                                    "<multiple_params param=\"R\" title=\"mod-amount\"/>"};
    const auto kind = static_cast<size_t>(state.range(1));
    state.SetLabel(view + (kind == 0 ? " plain" : kind == 1 ? " doublemodfader" : " amount of modulationdiscretized"));
    auto slider = MakeSlider("<" + view + " param=\"P\" x=\"0\" y=\"0\" w=\"120\" h=\"120\"" + kinds[kind] + ">" +
                                 children[kind] + "</" + view + ">",
                             120, 120);
    NoPointer pointer;
    slider->SetPointerPort(&pointer);
    CountedDragSteps(state, *slider);
}
BENCHMARK(BM_ComposedDragStep)->ArgsProduct({{0, 1}, {0, 1, 2}});

// The bar's comparison; the knob's is BM_JuceRotarySliderDragStep, fed the same events.
void BM_JuceVerticalSliderDragStep(benchmark::State& state)
{
    JuceSliderDragSteps(state, juce::Slider::LinearVertical);
}
BENCHMARK(BM_JuceVerticalSliderDragStep);

// ---- A parent of 200 sliders disabled and enabled again, one of them pressed before (outside
// the timing) so that its disable ends an open gesture. Argument: 0 the 26 kinds in turn (the
// pressed one a "mouseupnotifier", whose notice writes its copy), 1 the plain kind.

constexpr int kToggledSliders = 200;

template <class Slider>
void ToggleParent(benchmark::State& state, std::vector<std::unique_ptr<Slider>>& sliders, Slider& pressed)
{
    juce::Component parent;
    for (size_t i = 0; i < sliders.size(); ++i)
    {
        sliders[i]->setBounds(static_cast<int>(i % 20) * 60, static_cast<int>(i / 20) * 60, 56, 56);
        parent.addAndMakeVisible(*sliders[i]);
    }
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        pressed.mouseDown(At(pressed, 60.0f, false));
        pressed.mouseDrag(At(pressed, 50.0f, true));
        state.ResumeTiming();
        const BenchSupport::AllocationScope scope;
        parent.setEnabled(false);
        parent.setEnabled(true);
        allocations += scope.Elapsed().mCount;
    }
    state.counters["allocs_per_toggle"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    parent.removeAllChildren();
}

void BM_DisableParentOf200Sliders(benchmark::State& state)
{
    Gui();
    const bool plain = state.range(0) != 0;
    state.SetLabel(plain ? "plain kind" : "mixed kinds");
    const std::vector<std::string> texts = BenchElements("softknob", plain);
    std::vector<std::unique_ptr<ISlider>> sliders;
    size_t pressed = 0;
    for (int i = 0; i < kToggledSliders; ++i)
    {
        const size_t kind = static_cast<size_t>(i) % texts.size();
        std::string text = texts[kind];
        XmlTools::Document document;
        document.parse<0>(text.data());
        sliders.emplace_back(BuildKnob(document.first_node(), "K" + std::to_string(i)));
        sliders.back()->UpdateAfterChildrenLoading();
        if (std::string(kBenchKinds[kind].mType) == "mouseupnotifier" && pressed == 0)
            pressed = sliders.size() - 1;
    }
    NoPointer pointer;
    sliders[pressed]->SetPointerPort(&pointer);
    ToggleParent(state, sliders, *sliders[pressed]);
}
BENCHMARK(BM_DisableParentOf200Sliders)->Arg(0)->Arg(1);

void BM_DisableParentOf200JuceSliders(benchmark::State& state)
{
    Gui();
    std::vector<std::unique_ptr<juce::Slider>> sliders;
    for (int i = 0; i < kToggledSliders; ++i)
    {
        sliders.push_back(
            std::make_unique<juce::Slider>(juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox));
        sliders.back()->setRange(0.0, 1.0);
    }
    ToggleParent(state, sliders, *sliders[22]);
}
BENCHMARK(BM_DisableParentOf200JuceSliders);
} // namespace

namespace
{
// ---- What a feature reads of its own parameter, the fader's thumb, the ghost.

// 10,000 notifications of a "doublemodfader" sliding knob's secondary (its marker's read by the
// exact id), argument 1 with the main entry selected, against a lookup in a vector of ids.
void BM_SecondaryNotifications(benchmark::State& state)
{
    Gui();
    auto knob = MakeSlider("<slidingknob param=\"P\" x=\"0\" y=\"0\" w=\"120\" h=\"120\" type=\"doublemodfader\" "
                           "fader-size=\"10\" show-both-params=\"1\"><multiple_params param=\"R\" title=\"mod-amount\"/>"
                           "<multiple_params param=\"Q\" title=\"secondary\"/></slidingknob>",
                           120, 120);
    if (state.range(0) == 1)
        knob->SelectParamIdx(0);
    state.SetLabel(state.range(0) == 1 ? "main selected" : "no selection");
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        const BenchSupport::AllocationScope scope;
        for (int i = 0; i < 10000; ++i)
            knob->OnParamValueChanged(2);
        allocations += scope.Elapsed().mCount;
    }
    state.counters["ns_per_notification"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 10000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SecondaryNotifications)->Arg(0)->Arg(1);

void BM_HandWrittenIdLookup(benchmark::State& state)
{
    std::vector<uint32_t> ids{1u, 7u, 2u};
    std::vector<std::unique_ptr<BenchController>> controllers;
    for (uint32_t id : ids)
        controllers.push_back(std::make_unique<BenchController>(id));
    float last = 0.0f;
    for (auto _ : state)
    {
        for (int i = 0; i < 10000; ++i)
        {
            const auto found = std::find(ids.begin(), ids.end(), 2u);
            const float value = controllers[static_cast<size_t>(found - ids.begin())]->GetValue();
            if (value != last)
                last = value;
            benchmark::DoNotOptimize(last);
        }
    }
    state.counters["ns_per_notification"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 10000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HandWrittenIdLookup);

// Counts the repainted pixels a component asks for.
class PixelCounter : public juce::CachedComponentImage
{
public:
    explicit PixelCounter(juce::Component& component) : mComponent(component) {}
    void paint(juce::Graphics&) override {}
    bool invalidateAll() override
    {
        mPixels += static_cast<int64_t>(mComponent.getWidth()) * mComponent.getHeight();
        mAreas.push_back(mComponent.getLocalBounds());
        return false;
    }
    bool invalidate(const juce::Rectangle<int>& area) override
    {
        const juce::Rectangle<int> inside = area.getIntersection(mComponent.getLocalBounds());
        mPixels += static_cast<int64_t>(inside.getWidth()) * inside.getHeight();
        mAreas.push_back(inside);
        return false;
    }
    void releaseResources() override {}

    juce::Component& mComponent;
    int64_t mPixels = 0;
    std::vector<juce::Rectangle<int>> mAreas;
};

// A 100-step drag of a 24 x 100 slider, each step's repainted areas painted: 0 a "fader" strip
// slider, 1 the plain strip slider, 2 a juce::Slider (LinearVertical).
void BM_FaderStripDrag(benchmark::State& state)
{
    Gui();
    WriteKnobImages();
    std::unique_ptr<juce::Component> component;
    const int which = static_cast<int>(state.range(0));
    if (which == 2)
    {
        auto slider = std::make_unique<juce::Slider>(juce::Slider::LinearVertical, juce::Slider::NoTextBox);
        slider->setRange(0.0, 1.0);
        slider->setBounds(0, 0, 24, 100);
        component = std::move(slider);
    }
    else
        component = MakeSlider(std::string("<imageslider param=\"P\" x=\"0\" y=\"0\" w=\"24\" h=\"100\" image=\"fad_.png\" "
                                           "image-nb=\"2\"") +
                                   (which == 0 ? " type=\"fader\" fader-size=\"10\" fader-color=\"FFFF0000\"" : "") +
                                   "/>",
                               24, 100);
    state.SetLabel(which == 0 ? "fader strip" : which == 1 ? "plain strip" : "juce::Slider");
    component->setVisible(true);
    auto* counter = new PixelCounter(*component);
    component->setCachedComponentImage(counter);
    NoPointer pointer;
    if (auto* slider = dynamic_cast<ISlider*>(component.get()))
        slider->SetPointerPort(&pointer);
    juce::Image image(juce::Image::ARGB, 24, 100, true);
    int64_t steps = 0;
    for (auto _ : state)
    {
        component->mouseDown(At(*component, 60.0f, false));
        for (int step = 0; step < 100; ++step)
        {
            counter->mAreas.clear();
            component->mouseDrag(At(*component, 60.0f - static_cast<float>(step % 50), true));
            // The controller's notification of the write, as the plug-in's controller sends it.
            if (auto* slider = dynamic_cast<ISlider*>(component.get()))
                slider->OnParamValueChanged(1);
            for (const juce::Rectangle<int>& area : counter->mAreas)
            {
                juce::Graphics g(image);
                g.reduceClipRegion(area);
                component->paintEntireComponent(g, false);
            }
            ++steps;
        }
        component->mouseUp(At(*component, 11.0f, true));
    }
    const int64_t pixels = counter->mPixels;
    // The component owns the counter and deletes it here.
    component->setCachedComponentImage(nullptr);
    // Seconds per million steps: microseconds per step.
    state.counters["us_per_step"] = benchmark::Counter(static_cast<double>(steps) * 1e-6,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["pixels_per_step"] = benchmark::Counter(static_cast<double>(pixels) /
                                                           static_cast<double>(std::max<int64_t>(steps, 1)));
}
BENCHMARK(BM_FaderStripDrag)->Arg(0)->Arg(1)->Arg(2);

// A 56 x 56 knob painted: 0 "ghost" with a span from 0.5 to 0.2, 1 the bare kind; the
// allocations of each paint after the first.
void BM_GhostKnobPaint(benchmark::State& state)
{
    Gui();
    const bool ghost = state.range(0) == 0;
    auto knob = MakeSlider(std::string("<softknob param=\"P\" x=\"0\" y=\"0\" w=\"56\" h=\"56\"") +
                               (ghost ? " type=\"ghost\"" : "") + " bg-color=\"FF404040\" fg-color=\"FF2080F0\"/>",
                           56, 56);
    if (ghost)
        knob->OnParamValueReceived(1, 0.2f);
    state.SetLabel(ghost ? "ghost" : "no feature");
    juce::Image image(juce::Image::ARGB, 56, 56, true);
    {
        juce::Graphics first(image);
        knob->PaintBackground(first);
    }
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        juce::Graphics g(image);
        const BenchSupport::AllocationScope scope;
        knob->PaintBackground(g);
        allocations += scope.Elapsed().mCount;
    }
    state.counters["allocs_per_paint"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GhostKnobPaint)->Arg(0)->Arg(1);

// The two arcs (the value and the ghost's span) stroked with juce::Path by hand.
void BM_TwoArcsStroked(benchmark::State& state)
{
    juce::Image image(juce::Image::ARGB, 56, 56, true);
    const float start = -2.6703539f;
    const float sweep = 5.3407078f;
    for (auto _ : state)
    {
        juce::Graphics g(image);
        juce::Path value;
        value.addCentredArc(28.0f, 28.0f, 22.4f, 22.4f, 0.0f, start, start + sweep * 0.5f, true);
        g.setColour(juce::Colour(0xFF2080F0u));
        g.strokePath(value, juce::PathStrokeType(4.0f));
        juce::Path span;
        span.addCentredArc(28.0f, 28.0f, 22.4f, 22.4f, 0.0f, start + sweep * 0.2f, start + sweep * 0.5f, true);
        g.setColour(juce::Colour(0x3FFFFFFFu));
        g.strokePath(span, juce::PathStrokeType(4.0f));
    }
}
BENCHMARK(BM_TwoArcsStroked);

// One shown value reaching a "ghost" knob against juce::Slider::setValue (rotary).
void BM_GhostValueReceived(benchmark::State& state)
{
    Gui();
    auto knob = MakeSlider("<softknob param=\"P\" x=\"0\" y=\"0\" w=\"56\" h=\"56\" type=\"ghost\"/>", 56, 56);
    bool flip = false;
    for (auto _ : state)
    {
        knob->OnParamValueReceived(1, flip ? 0.3f : 0.6f);
        flip = !flip;
    }
}
BENCHMARK(BM_GhostValueReceived);

void BM_JuceRotarySetValue(benchmark::State& state)
{
    Gui();
    juce::Slider slider(juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
    slider.setRange(0.0, 1.0);
    slider.setBounds(0, 0, 56, 56);
    bool flip = false;
    for (auto _ : state)
    {
        slider.setValue(flip ? 0.3 : 0.6, juce::sendNotificationSync);
        flip = !flip;
    }
}
BENCHMARK(BM_JuceRotarySetValue);
} // namespace
