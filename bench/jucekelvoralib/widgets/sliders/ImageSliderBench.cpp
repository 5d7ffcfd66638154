// The image strip sliders against JUCE's own pieces: a 250-pixel drag over a 64-frame strip
// (repaints asked for and painted, time per step) against a component that draws its frame
// from juce::ImageCache at every value change; the first paint of each of the 64 frames
// (decoding) against loading the same files through juce::ImageCache; the digit display's
// paint against a juce::Label showing the same text.

#include "jucekelvoralib/src/Catalogue/BuiltInElements.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"
#include "jucekelvoralib/src/widgets/sliders/SliderCompositions.h"
#include "jucekelvoralib/src/widgets/sliders/Sliders.h"
#include "tests/support/RepaintCounter.h"
#include "tests/support/StubParameterController.h"

#include "basictools/Resources.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>

namespace ImageSliderBench
{
namespace UI = JuceKelvoraLib::DeclarativeUI;
// Measures image sliders built from XML against hand-written JUCE drawing of the same PNG files.
// Gui sets everything up once: it starts JUCE, writes the frames and digits to a temporary folder
// and registers that folder as a resource path, so it has to run before a slider is made or a
// frame is loaded. MakeSlider parses a tag and lets Builder resolve its parameter name to a
// Controller. DragLoop is shared by both drag benchmarks, which pass in how to set a value and how
// to paint, so the two differ only in those steps.
constexpr int kFrames = 64;
constexpr int kSteps = 250;
constexpr int kSide = 100;

// "D" is a discrete parameter whose current item reads "-12".
class Controller : public TestStubs::StubParameterController
{
public:
    // Only id 2 gets items; it is the id that Builder's lookup returns for the name "D".
    explicit Controller(uint32_t id) : StubParameterController(id, "P")
    {
        if (id == 2)
            mItems = {"-12", "0", "12"};
    }
};

class Builder : public UI::UIBuilder
{
public:
    Builder() : UIBuilder(nullptr, nullptr, nullptr, 0, &JuceKelvoraLib::Catalogue::BuiltInElements())
    {
        mShared.mBuilder = this;
        // "D" becomes 2 and every other name 1, so a slider with param "P" has its controller
        // under id 1. The bool is left as the caller set it.
        mShared.mGetParamId = [](const std::string&, const std::string& name, bool&) { return name == "D" ? 2u : 1u; };
    }
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, UI::SmartComponent*,
                                                                    UI::IViewControlled*) override
    {
        return new Controller(id);
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController*, uint32_t) override {}
    UI::SShared& Shared() { return mShared; }
};

// The name is fixed, so later runs find the same folder and WritePng has to replace what is in it.
juce::File Folder()
{
    return juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("vexo_image_slider_bench");
}

void WritePng(const juce::String& name, int w, int h, juce::Colour colour)
{
    juce::Image image(juce::Image::ARGB, w, h, true);
    image.clear(image.getBounds(), colour);
    const juce::File file = Folder().getChildFile(name);
    // juce::FileOutputStream appends to an existing file, so without this a second run would add a
    // new PNG behind the old one.
    file.deleteFile();
    juce::FileOutputStream stream(file);
    juce::PNGImageFormat().writeImageToStream(image, stream);
}

struct SGui
{
    // Declared before mBuilder, so JUCE is running when the builder is constructed and stops only
    // after it is destroyed.
    juce::ScopedJuceInitialiser_GUI mJuce;
    Builder mBuilder;

    SGui()
    {
        Folder().createDirectory();
        // Frame numbers start at 1 and follow the stem directly: knob_641.png to knob_6464.png.
        // Red is three times the number, 3 to 192, which fits in a byte and gives every frame its
        // own colour.
        for (int k = 1; k <= kFrames; ++k)
            WritePng("knob_64" + juce::String(k) + ".png", kSide, kSide,
                     juce::Colour(static_cast<uint8_t>(k * 3), 80, 160, static_cast<uint8_t>(255)));
        for (int k = 0; k <= 11; ++k)
            WritePng("digits" + juce::String(k) + ".png", 10, 20, juce::Colour(0xFF00FF00u));
        // Registered once all the files are written.
        Kelvora::Resources::Instance()->AddNewResourcesPath(Folder().getFullPathName().toStdString() + "/");
    }
};

// Kept to the end of the process, as JUCE's runtime must outlive the image caches.
SGui& Gui()
{
    static SGui* const gui = new SGui;
    return *gui;
}

// The text is taken by value because parse needs a writable buffer, and that buffer has to outlive
// every use of the document's nodes. The attributes are applied before setBounds, so the size
// passed in is the one that holds when UpdateAfterChildrenLoading runs.
std::unique_ptr<JuceKelvoraLib::ISlider> MakeSlider(std::string text, int w, int h)
{
    XmlTools::Document document;
    document.parse<0>(text.data());
    std::unique_ptr<JuceKelvoraLib::ISlider> slider(
        JuceKelvoraLib::CreateSlider(document.first_node(), "K", nullptr, Gui().mBuilder.Shared()));
    UI::SmartComponent::GetSmartComponentAttribute(document.first_node(), *slider, Gui().mBuilder.Shared());
    slider->setBounds(0, 0, w, h);
    slider->UpdateAfterChildrenLoading();
    return slider;
}

// The value drawn by hand: the frame of the value from juce::ImageCache, at every change.
class HandStrip : public juce::Component
{
public:
    // Asks for a repaint at every call, even when the new value falls on the frame already shown.
    void SetValue(float value)
    {
        mValue = value;
        repaint();
    }
    void paint(juce::Graphics& g) override
    {
        // Maps 0..1 to frames 1..64: 0 gives 1 and 0.5 gives 33. The min is there for exactly 1.0,
        // which would otherwise ask for frame 65.
        const int frame = std::min(static_cast<int>(mValue * kFrames), kFrames - 1) + 1;
        const juce::Image image =
            juce::ImageCache::getFromFile(Folder().getChildFile("knob_64" + juce::String(frame) + ".png"));
        g.drawImage(image, getLocalBounds().toFloat());
    }

private:
    float mValue = 0.0f;
};

// The drag's values, 0 to 1 over 250 pixels; each asked-for repaint painted once, as the
// window would. Paints per drag and time per step.
template <class Component, class Step, class Paint>
void DragLoop(benchmark::State& state, Component& component, Step step, Paint paint)
{
    RepaintCounting::RepaintCounter counter(component);
    juce::Image image(juce::Image::ARGB, kSide, kSide, true);
    int paints = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < kSteps; ++i)
        {
            // Dividing by 249 makes the last step land on exactly 1.0, so the drag covers both
            // ends of the range.
            step(static_cast<float>(i) / static_cast<float>(kSteps - 1));
            // A step that asked for no repaint costs no paint, and several requests within one
            // step lead to a single paint.
            if (counter.Take() > 0)
            {
                juce::Graphics g(image);
                paint(g);
                ++paints;
            }
        }
    }
    // Counting 250 items per pass makes the items rate one of drag steps, not of whole drags.
    state.SetItemsProcessed(state.iterations() * kSteps);
    // Averaged over the passes: 640 paints in 10 drags show as 64.
    state.counters["paints_per_drag"] =
        benchmark::Counter(static_cast<double>(paints), benchmark::Counter::kAvgIterations);
}

void BM_ImageSliderDrag64Frames(benchmark::State& state)
{
    auto slider = MakeSlider("<imageslider param=\"P\" x=\"0\" y=\"0\" w=\"100\" h=\"100\" image=\"knob_64.png\"/>",
                             kSide, kSide);
    JuceKelvoraLib::IParameterController* controller = slider->GetParamController(1);
    DragLoop(
        state, *slider,
        [&](float v) {
            // The controller is given the value with its notify flag off, then the slider is told
            // directly. The value has to be in place first, as the callback passes only the
            // parameter id.
            controller->SetValue(v, false);
            slider->OnParamValueChanged(1);
        },
        [&](juce::Graphics& g) { slider->PaintBackground(g); });
}
BENCHMARK(BM_ImageSliderDrag64Frames);

void BM_HandStripDrag64Frames(benchmark::State& state)
{
    Gui();
    HandStrip strip;
    strip.setBounds(0, 0, kSide, kSide);
    DragLoop(
        state, strip, [&](float v) { strip.SetValue(v); }, [&](juce::Graphics& g) { strip.paint(g); });
}
BENCHMARK(BM_HandStripDrag64Frames);

// Each of the 64 frames painted once from cold caches: what the first sweep of a strip costs.
void BM_ImageSliderFirstPaints64Frames(benchmark::State& state)
{
    auto slider = MakeSlider("<imageslider param=\"P\" x=\"0\" y=\"0\" w=\"100\" h=\"100\" image=\"knob_64.png\"/>",
                             kSide, kSide);
    JuceKelvoraLib::IParameterController* controller = slider->GetParamController(1);
    juce::Image image(juce::Image::ARGB, kSide, kSide, true);
    for (auto _ : state)
    {
        // Both caches are emptied in every pass, inside the timed region. releaseUnusedImages
        // drops only images that nothing else still refers to.
        JuceKelvoraLib::KelvoraImageManager::Instance()->ClearCache();
        juce::ImageCache::releaseUnusedImages();
        for (int k = 0; k < kFrames; ++k)
        {
            // Aims at the middle of each of 64 equal bands, 0.0078 for the first and 0.992 for the
            // last, so float rounding cannot tip a value into a neighbouring frame.
            controller->SetValue((static_cast<float>(k) + 0.5f) / kFrames, false);
            slider->OnParamValueChanged(1);
            juce::Graphics g(image);
            slider->PaintBackground(g);
        }
    }
}
BENCHMARK(BM_ImageSliderFirstPaints64Frames);

void BM_ImageCacheFirstPaints64Frames(benchmark::State& state)
{
    Gui();
    juce::Image image(juce::Image::ARGB, kSide, kSide, true);
    for (auto _ : state)
    {
        // The images of the previous pass went out of scope inside the inner loop, so the cache
        // holds the last references and can let them go.
        juce::ImageCache::releaseUnusedImages();
        for (int k = 1; k <= kFrames; ++k)
        {
            const juce::Image frame =
                juce::ImageCache::getFromFile(Folder().getChildFile("knob_64" + juce::String(k) + ".png"));
            juce::Graphics g(image);
            // The target has the frame's own size, 100 by 100, so no scaling enters the timing.
            g.drawImage(frame, juce::Rectangle<float>(0, 0, kSide, kSide));
        }
    }
}
BENCHMARK(BM_ImageCacheFirstPaints64Frames);

std::unique_ptr<JuceKelvoraLib::ISlider> MakeDigits()
{
    // The name "D" leads to id 2, the controller with text items. The size in the tag repeats the
    // one passed to MakeSlider.
    return MakeSlider("<imagetextslider param=\"D\" x=\"0\" y=\"0\" w=\"60\" h=\"24\" image=\"digits.png\"/>", 60, 24);
}

void BM_ImageTextSliderPaint(benchmark::State& state)
{
    auto slider = MakeDigits();
    juce::Image image(juce::Image::ARGB, 60, 24, true);
    for (auto _ : state)
    {
        // A new Graphics for every paint, as in the label benchmark, so both sides carry the same
        // set-up cost.
        juce::Graphics g(image);
        slider->PaintBackground(g);
    }
}
BENCHMARK(BM_ImageTextSliderPaint);

void BM_JuceLabelDigitsPaint(benchmark::State& state)
{
    Gui();
    juce::Label label;
    label.setBounds(0, 0, 60, 24);
    label.setFont(juce::Font(20.0f));
    // Sets the text without calling any label listeners.
    label.setText("-12", juce::dontSendNotification);
    juce::Image image(juce::Image::ARGB, 60, 24, true);
    for (auto _ : state)
    {
        juce::Graphics g(image);
        // paint is public in juce::Component, so the call goes through the base type; being
        // virtual, it still runs the label's own painting.
        static_cast<juce::Component&>(label).paint(g);
    }
}
BENCHMARK(BM_JuceLabelDigitsPaint);
} // namespace ImageSliderBench
