// The tutorial overlays against the toolkit work they stand on, in the same run: the focus
// geometry of 20 targets and 10 zones against subtracting the same 30 rectangles by hand; one
// paint of the focus overlay at 900 x 540 against filling its dark rectangles alone, with the
// heap allocations of a paint once the geometry is cached; and a text display's content of 10
// bodies and a picture against laying out the 10 texts alone.

#include "BenchHeap.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/Tutorials/TutoFocusComponent.h"
#include "jucekelvoralib/src/Tutorials/TutoTextDisplay.h"

#include "basictools/Resources.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
using JuceKelvoraLib::TutoFocusComponent;
using JuceKelvoraLib::TutoTextDisplay;
using JuceKelvoraLib::TutorialTextItem;
using JuceKelvoraLib::TutorialZone;
using JuceKelvoraLib::DeclarativeUI::SmartComponent;

// The size of the editor, the overlay and the images. The hand-made baselines start from the same
// rectangle, so they cover the same area as the overlay.
constexpr int kWidth = 900;
constexpr int kHeight = 540;

// An editor of 900 x 540 with 20 knobs and the overlay over it, focused on all of them.
struct SFocusScene
{
    // Leaves the scene ready to use: two benchmarks read the overlay's geometry straight after
    // construction, without calling UpdateFocus themselves.
    SFocusScene()
    {
        editor.setSize(kWidth, kHeight);
        std::vector<SmartComponent*> knobs;
        for (int i = 0; i < 20; ++i)
        {
            auto knob = std::make_unique<SmartComponent>("Knob" + std::to_string(i));
            // Two rows of ten. Knob 13 is at x = 20 + 3 * 85 = 275, y = 40 + 1 * 200 = 240. The
            // last column ends at 785 + 60 = 845, inside the 900 of the editor, and 25 pixels stay
            // free between neighbours, so no two knobs overlap.
            knob->setBounds(20 + (i % 10) * 85, 40 + (i / 10) * 200, 60, 60);
            editor.addAndMakeVisible(knob.get());
            knob->setVisible(true);
            // The raw pointer is taken before the move below, which leaves knob null. The
            // component itself stays where it is, so the pointers held by the editor and by knobs
            // remain good.
            knobs.push_back(knob.get());
            owned.push_back(std::move(knob));
        }
        overlay = std::make_unique<TutoFocusComponent>("Tutorial_Focus", shared);
        // Added after the knobs, so it lies in front of them, and given the full size of the
        // editor.
        editor.addAndMakeVisible(overlay.get());
        overlay->setBounds(0, 0, kWidth, kHeight);
        std::vector<TutorialZone> zones;
        // One row below both rows of knobs: the zones take y 400 to 440, while the lower knobs end
        // at 300. The last zone runs from x = 780 to 850.
        for (int i = 0; i < 10; ++i)
            zones.push_back({15 + i * 85, 400, 70, 40});
        overlay->SetZones(zones);
        overlay->SetFocusedComponents(knobs, true, 2, 2, 2, 2);
    }

    // JUCE comes up first and goes down last. The overlay is destroyed first, while the shared
    // data it was given and the knobs it focuses still exist; then the knobs go, and the editor
    // after its children.
    juce::ScopedJuceInitialiser_GUI gui;
    JuceKelvoraLib::DeclarativeUI::SShared shared;
    SmartComponent editor{"Editor"};
    std::vector<std::unique_ptr<SmartComponent>> owned;
    std::unique_ptr<TutoFocusComponent> overlay;
};

// The scene does not change between passes, so each pass repeats the same geometry. The rectangle
// count is read only to keep the result in use.
void BM_FocusGeometry(benchmark::State& state)
{
    SFocusScene scene;
    for (auto _ : state)
    {
        scene.overlay->UpdateFocus();
        benchmark::DoNotOptimize(scene.overlay->GetGeometry().mDarkRegion.getNumRectangles());
    }
}
BENCHMARK(BM_FocusGeometry);

void BM_SubtractByHand(benchmark::State& state)
{
    SFocusScene scene;
    // A copy of the holes the overlay itself found, so both benchmarks cut out the same
    // rectangles. Finding them is not part of this time.
    const std::vector<juce::Rectangle<int>> holes = scene.overlay->GetGeometry().mHoles;
    for (auto _ : state)
    {
        // Starts again from the whole editor on each pass; a list already cut would leave nothing
        // to subtract. The order of the holes does not change the area that remains, but it can
        // change how many rectangles describe it.
        juce::RectangleList<int> dark(juce::Rectangle<int>(0, 0, kWidth, kHeight));
        for (auto hole = holes.rbegin(); hole != holes.rend(); ++hole)
            dark.subtract(*hole);
        benchmark::DoNotOptimize(dark.getNumRectangles());
    }
}
BENCHMARK(BM_SubtractByHand);

void BM_FocusPaint(benchmark::State& state)
{
    SFocusScene scene;
    // The software image type keeps the pixels in ordinary memory and draws with JUCE's own
    // renderer on any platform. BM_DarkRectanglesAlone uses the same type, so the two times
    // compare.
    juce::Image image(juce::Image::ARGB, kWidth, kHeight, true, juce::SoftwareImageType());
    {
        // A paint before the loop, so that what the overlay prepares once is neither timed nor
        // counted. The block ends this graphics context before the timed ones are made.
        juce::Graphics first(image);
        scene.overlay->paint(first);
    }
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        juce::Graphics graphics(image);
        // Reset comes after the context is made: its allocations stay out of the count, though its
        // time is in the measurement. The baseline creates a context on each pass too.
        BenchHeap::Reset();
        scene.overlay->paint(graphics);
        allocations += BenchHeap::AllocationsSinceReset();
    }
    // The sum over the whole run, which kAvgIterations divides by the number of passes: 3000
    // allocations in 1000 passes show as 3.
    state.counters["allocs_per_paint"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FocusPaint);

void BM_DarkRectanglesAlone(benchmark::State& state)
{
    SFocusScene scene;
    // Copied before the loop, so the baseline is left with the fills and the context.
    const juce::RectangleList<int> dark = scene.overlay->GetGeometry().mDarkRegion;
    juce::Image image(juce::Image::ARGB, kWidth, kHeight, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics graphics(image);
        graphics.setColour(juce::Colour(TutoFocusComponent::kOverlayColour));
        for (const juce::Rectangle<int>& area : dark)
            graphics.fillRect(area);
    }
}
BENCHMARK(BM_DarkRectanglesAlone);

// Ten texts and then one picture. The picture has to stay last, because BM_TextLayoutsAlone drops
// it with pop_back, and its name has to match the file SPictureFolder writes.
std::vector<TutorialTextItem> Items()
{
    std::vector<TutorialTextItem> items;
    for (int i = 0; i < 10; ++i)
        items.push_back({2, "Body paragraph " + std::to_string(i) +
                                ": turn the cutoff knob slowly and listen to the filter close over the pad."});
    items.push_back({8, "picture.png"});
    return items;
}

// A resource folder holding the picture, for the image manager.
struct SPictureFolder
{
    SPictureFolder()
    {
        std::filesystem::create_directories(folder + "/bitmap/tutorials");
        juce::Image image(juce::Image::ARGB, 400, 100, true);
        image.clear(image.getBounds(), juce::Colours::teal);
        // The stream writes out what it still buffers when it is destroyed at the end of the
        // constructor, so the picture is complete before a display asks for it.
        juce::FileOutputStream out(juce::File(folder + "/bitmap/tutorials/picture.png"));
        juce::PNGImageFormat().writeImageToStream(image, out);
        Kelvora::Resources::Instance()->SetResourcesFolder(folder + "/");
    }
    ~SPictureFolder() { std::filesystem::remove_all(folder); }
    std::string folder = std::filesystem::temp_directory_path().string() + "/tuto-bench-" + std::to_string(getpid());
};

void BM_TextDisplayContent(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    SPictureFolder pictures;
    TutoTextDisplay display("Tutorial_TextDisplay");
    // The width of 300 is the one BM_TextLayoutsAlone wraps its texts to. The height is only a
    // start; the loop reads it back after the content is set.
    display.setSize(300, 10);
    const std::vector<TutorialTextItem> items = Items();
    for (auto _ : state)
    {
        display.SetContent(items, false);
        benchmark::DoNotOptimize(display.getHeight());
    }
}
BENCHMARK(BM_TextDisplayContent);

void BM_TextLayoutsAlone(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    std::vector<TutorialTextItem> items = Items();
    // Removes the picture, which leaves the 10 texts.
    items.pop_back();
    // The temporary display lives until the end of this statement and the font is copied out of
    // it. Index 2 is the same number the text items carry. JUCE has to be initialised before this
    // line, since it creates a component.
    const juce::Font font = TutoTextDisplay("Tutorial_TextDisplay").GetStyles()[2].font.withPointHeight(26.0f);
    for (auto _ : state)
    {
        float height = 0.0f;
        for (const TutorialTextItem& item : items)
        {
            juce::AttributedString text;
            // The item holds UTF-8 bytes, so the conversion is named explicitly rather than left
            // to the plain char constructor.
            text.append(juce::String::fromUTF8(item.text.c_str()), font);
            text.setJustification(juce::Justification::horizontallyJustified);
            juce::TextLayout layout;
            layout.createLayout(text, 300.0f);
            height += layout.getHeight();
        }
        benchmark::DoNotOptimize(height);
    }
}
BENCHMARK(BM_TextLayoutsAlone);
} // namespace
