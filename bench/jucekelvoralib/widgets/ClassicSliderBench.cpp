// The classic knob and fader against plain JUCE: one drag step (time and allocations, the
// display precision 2 so that every write is rounded) against a rotary juce::Slider fed the
// same events; a 64-frame knob's paint against drawing its frame by hand; a vertical bar's
// paint against its two rectangles filled by hand.

#include "jucekelvoralib/src/Catalogue/BuiltInElements.h"
#include "../../wrapperlib/BenchAllocationCounter.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"
#include "jucekelvoralib/src/widgets/controls/Slider.h"
#include "tests/support/StubParameterController.h"

#include "basictools/Resources.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace
{
using JuceKelvoraLib::Slider;
namespace UI = JuceKelvoraLib::DeclarativeUI;

// Builds classic sliders from small XML strings, as a layout would, and times their drag handling
// and painting next to plain JUCE code doing comparable work. One shared fixture, made on first
// use, holds the JUCE runtime, a temporary folder of generated knob frames and a builder whose
// controllers start at 0.5. MakeClassic turns attributes into a finished slider through that
// fixture, and one template feeds the same mouse events to either kind of slider. Benchmarks that
// draw by hand still call the fixture first, because it starts JUCE.
constexpr int kKnobSide = 100;
constexpr int kKnobFrames = 64;

class ClassicBenchController : public TestStubs::StubParameterController
{
public:
    explicit ClassicBenchController(uint32_t id) : StubParameterController(id, "P") { mValue = 0.5f; }
    float GetDefaultValue() override { return 0.5f; }
};

class ClassicBenchBuilder : public UI::UIBuilder
{
public:
    // The builder gets null collaborators and only the built-in element catalogue. Its shared
    // state must point back at it, and every parameter name resolves to id 1, so the XML may use
    // any name.
    ClassicBenchBuilder() : UIBuilder(nullptr, nullptr, nullptr, 0, &JuceKelvoraLib::Catalogue::BuiltInElements())
    {
        mShared.mBuilder = this;
        mShared.mGetParamId = [](const std::string&, const std::string&, bool&) { return 1u; };
    }
    // Makes a new controller on each call and keeps no pointer to it, so two sliders never share a
    // value through this builder.
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, UI::SmartComponent*,
                                                                    UI::IViewControlled*) override
    {
        return new ClassicBenchController(id);
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController*, uint32_t) override {}
    UI::SShared& Shared() { return mShared; }
};

// Refuses unbounded movement and ignores requests to move the pointer, so the synthetic drags
// leave the real mouse alone.
class ClassicNoPointer : public JuceKelvoraLib::ISliderPointerPort
{
public:
    bool CanMoveUnbounded(const juce::MouseEvent&) override { return false; }
    void SetUnbounded(const juce::MouseEvent&, bool) override {}
    void MovePointerTo(juce::Point<float>) override {}
};

// Gives each frame its own colour: frame 1 is (3, 252, 90) and frame 64 is (192, 63, 90). Both
// channels stay within a byte up to k = 85.
juce::Colour ClassicFrameColour(int k)
{
    return juce::Colour(static_cast<juce::uint8>(k * 3), static_cast<juce::uint8>(255 - k * 3), 90);
}

// JUCE's runtime, a resource folder with the 64-frame strip, and the builder.
struct SClassicSliderBench
{
    // The process id in the folder name keeps two runs at the same time from writing over each
    // other's frames.
    SClassicSliderBench()
        : mFolder(std::filesystem::temp_directory_path() / ("vexo-classic-slider-bench-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(mFolder);
        for (int k = 1; k <= kKnobFrames; ++k)
        {
            juce::Image frame(juce::Image::ARGB, kKnobSide, kKnobSide, true, juce::SoftwareImageType());
            frame.clear(frame.getBounds(), ClassicFrameColour(k));
            // A round knob: transparent corners, as strips have.
            frame.clear({0, 0, 10, 10}, juce::Colours::transparentBlack);
            // The frame number follows the stem directly, so the files run from knob_641.png to
            // knob_6464.png.
            juce::File file((mFolder / ("knob_64" + std::to_string(k) + ".png")).string());
            // FileOutputStream appends to a file that exists, so an old one has to go first.
            file.deleteFile();
            juce::FileOutputStream out(file);
            juce::PNGImageFormat().writeImageToStream(frame, out);
        }
        Kelvora::Resources::Instance()->AddNewResourcesPath(mFolder.string() + "/");
    }
    ~SClassicSliderBench()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }

    // Declared first so that JUCE is running before the builder is constructed, and is shut down
    // after it.
    juce::ScopedJuceInitialiser_GUI mJuce;
    std::filesystem::path mFolder;
    ClassicBenchBuilder mBuilder;
};

// Kept to the end of the process: JUCE's caches outlive any static order.
SClassicSliderBench& ClassicGui()
{
    static SClassicSliderBench* const gui = new SClassicSliderBench;
    return *gui;
}

// Follows the order of a layout: create the slider, apply the common attributes, set the bounds,
// then let it finish loading. Attributes are pasted in as raw XML, so their quotes must be
// balanced.
std::unique_ptr<Slider> MakeClassic(const std::string& attributes, int w, int h)
{
    std::string text = "<knob param=\"P\" x=\"0\" y=\"0\" w=\"" + std::to_string(w) + "\" h=\"" + std::to_string(h) +
                       "\" " + attributes + "/>";
    XmlTools::Document document;
    // Parses the local buffer in place, so text has to stay alive and unchanged for as long as the
    // nodes are read.
    document.parse<0>(text.data());
    UI::SShared& shared = ClassicGui().mBuilder.Shared();
    std::unique_ptr<Slider> slider(Slider::Create(document.first_node(), "K", nullptr, shared));
    UI::SmartComponent::GetSmartComponentAttribute(document.first_node(), *slider, shared);
    slider->setBounds(0, 0, w, h);
    slider->UpdateAfterChildrenLoading();
    return slider;
}

// A left-button event at x = 50 whose press position is fixed at (50, 50), so y alone decides how
// far the drag has gone: y = 40 is 10 pixels up.
juce::MouseEvent ClassicAt(juce::Component& component, float y, bool dragged)
{
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {50.0f, y},
                            juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &component, &component, juce::Time(), {50.0f, 50.0f}, juce::Time(), 1, dragged);
}

// The same alternating drag steps on either slider; allocations counted per step.
template <class Component>
void RunDragSteps(benchmark::State& state, Component& component)
{
    component.mouseDown(ClassicAt(component, 50.0f, false));
    const juce::MouseEvent up = ClassicAt(component, 40.0f, true);
    const juce::MouseEvent down = ClassicAt(component, 50.0f, true);
    // The first step lands on the press point itself; after that the pointer swings 10 pixels up
    // and back, so later steps each change the position.
    bool flip = false;
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        // Opened inside the loop and read right after mouseDrag, so the press, the release and the
        // benchmark's own work are not counted.
        const BenchSupport::AllocationScope scope;
        component.mouseDrag(flip ? up : down);
        allocations += scope.Elapsed().mCount;
        flip = !flip;
    }
    component.mouseUp(ClassicAt(component, 50.0f, true));
    // kAvgIterations divides the sum by the number of iterations when the result is reported.
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_ClassicKnobDragStep(benchmark::State& state)
{
    auto knob = MakeClassic("image-nb=\"0\" mapping-min=\"20\" mapping-max=\"20000\" mapping-precision=\"2\"",
                            kKnobSide, kKnobSide);
    ClassicNoPointer pointer;
    knob->SetPointerPort(&pointer);
    RunDragSteps(state, *knob);
}
BENCHMARK(BM_ClassicKnobDragStep);

void BM_ClassicJuceRotarySliderDragStep(benchmark::State& state)
{
    ClassicGui();
    juce::Slider slider(juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
    // The 0.01 interval rounds to two decimals, the counterpart of mapping-precision 2 on the
    // classic knob over the same 20 to 20000 range.
    slider.setRange(20.0, 20000.0, 0.01);
    slider.setBounds(0, 0, kKnobSide, kKnobSide);
    RunDragSteps(state, slider);
}
BENCHMARK(BM_ClassicJuceRotarySliderDragStep);

void BM_ClassicKnob64FramePaint(benchmark::State& state)
{
    auto knob = MakeClassic("image=\"knob_64.png\"", kKnobSide, kKnobSide);
    juce::Image image(juce::Image::ARGB, kKnobSide, kKnobSide, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics g(image);
        knob->PaintBackground(g);
    }
    // Reports which frame the knob chose, to be checked against the one loaded by hand in the next
    // benchmark.
    state.counters["frame"] = knob->GetCurrentImage();
}
BENCHMARK(BM_ClassicKnob64FramePaint);

void BM_DrawImageOfTheSameFrame(benchmark::State& state)
{
    ClassicGui();
    // Frame 33 of the strip, by the naming above: the stem knob_64 followed by 33. It is decoded
    // before the loop, so only the drawing is timed.
    const juce::Image frame = juce::ImageFileFormat::loadFrom(
        juce::File((ClassicGui().mFolder / "knob_6433.png").string()));
    juce::Image image(juce::Image::ARGB, kKnobSide, kKnobSide, true, juce::SoftwareImageType());
    const juce::Rectangle<float> bounds(0.0f, 0.0f, static_cast<float>(kKnobSide), static_cast<float>(kKnobSide));
    for (auto _ : state)
    {
        juce::Graphics g(image);
        g.drawImage(frame, bounds);
    }
}
BENCHMARK(BM_DrawImageOfTheSameFrame);

void BM_ClassicVerticalBarPaint(benchmark::State& state)
{
    // Size and colours must stay equal to those of the hand-filled rectangles below, or the two
    // times no longer compare.
    auto bar = MakeClassic("style=\"kVerticalBar\" image-nb=\"0\" bg-color=\"FF202020\" fg-color=\"FFFF8000\"", 20,
                           kKnobSide);
    juce::Image image(juce::Image::ARGB, 20, kKnobSide, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics g(image);
        bar->PaintBackground(g);
    }
}
BENCHMARK(BM_ClassicVerticalBarPaint);

void BM_TwoFillRectsByHand(benchmark::State& state)
{
    ClassicGui();
    juce::Image image(juce::Image::ARGB, 20, kKnobSide, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics g(image);
        g.setColour(juce::Colour(0xFF202020u));
        g.fillRect(0, 0, 20, kKnobSide);
        g.setColour(juce::Colour(0xFFFF8000u));
        // The lower half, y from 50 to 100, is what a bar filled from the bottom covers at the
        // controllers' value of 0.5.
        g.fillRect(0, kKnobSide / 2, 20, kKnobSide / 2);
    }
}
BENCHMARK(BM_TwoFillRectsByHand);
} // namespace
