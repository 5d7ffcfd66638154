// The ribbon's drag step (pointer move and the write it makes) against a horizontal
// juce::Slider of the same width taking the same events; and a sweep of 50 drag events across
// 9 drawbars against the same number of plain setBounds calls on 9 child components.

#include "../../wrapperlib/BenchAllocationCounter.h"

#include "StubControllerGenerator.h"
#include "jucekelvoralib/src/widgets/controls/OrgeloWaveDrawer.h"
#include "jucekelvoralib/src/widgets/controls/Ribbon.h"

#include "basictools/Resources.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
using StripGenerator = BenchSupport::StubControllerGenerator;

// PNG files the widgets load, in a resource folder of their own.
const std::string& StripImageFolder()
{
    // The lambda runs once, on the first call, and later calls return the same string. The files
    // therefore exist before a widget built after the call looks for them.
    static const std::string folder = [] {
        const std::filesystem::path path = std::filesystem::temp_directory_path() / "vexo_strip_bench";
        std::filesystem::create_directories(path / "bars");
        const auto write = [](const std::filesystem::path& file, int w, int h) {
            juce::Image image(juce::Image::ARGB, w, h, true);
            image.clear(image.getBounds(), juce::Colours::white);
            juce::FileOutputStream out(juce::File(file.string()));
            // FileOutputStream opens an existing file at its end, so a PNG left by an earlier run
            // would get the new one appended. Rewinding and truncating first leaves just the new
            // image.
            out.setPosition(0);
            out.truncate();
            juce::PNGImageFormat().writeImageToStream(image, out);
        };
        write(path / "cursor.png", 8, 96);
        for (int k = 1; k <= 9; ++k)
            write(path / "bars" / (std::to_string(k) + ".png"), 20, 100);
        Kelvora::Resources::Instance()->AddNewResourcesPath(path.string() + "/");
        return path.string() + "/";
    }();
    return folder;
}

// Builds a left-button drag event by hand. The press point shares y with the current point, so the
// offset from the press is x - downX across and 0 down: downX 56 and x 60 give 4 px. Both times
// are a default juce::Time, so the clock isn't read.
juce::MouseEvent StripPointer(juce::Component& component, float downX, float x, float y)
{
    const juce::Time now;
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {x, y},
                            juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &component, &component, now, {downX, y}, now, 1, true);
}

// Call it after the loop, when state.iterations() is final. A rate that is inverted reads as
// seconds per event: 1,000 iterations of 50 events in 0.01 s show 200 ns. The allocation figure
// takes in what happened since the scope was constructed, so setup belongs before the scope.
void ReportPerStripEvent(benchmark::State& state, const BenchSupport::AllocationScope& allocations, int eventsPerIteration)
{
    const double events = static_cast<double>(state.iterations()) * eventsPerIteration;
    state.counters["per_event"] = benchmark::Counter(events, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs/event"] = static_cast<double>(allocations.Elapsed().mCount) / events;
}

void BM_RibbonDragStep(benchmark::State& state)
{
    // Declared first so that it is destroyed last, after the components that need JUCE running.
    juce::ScopedJuceInitialiser_GUI juce;
    (void)StripImageFolder();
    StripGenerator generator;
    JuceKelvoraLib::Ribbon ribbon("PitchRibbon", &generator, {1u});
    ribbon.SetImage("image", "cursor.png", false);
    ribbon.setBounds(0, 0, 120, 96);
    // The press opens the gesture before counting starts, and the release comes after the report,
    // so neither is in the figures.
    ribbon.mouseDown(StripPointer(ribbon, 56, 56, 48));
    float x = 0;
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        // x runs 1, 2, ... 112, then 0 and up again, so no event repeats the position before it.
        // The top, 112, is the 120 px width less the 8 px of the cursor image.
        x = x >= 112 ? 0 : x + 1;
        ribbon.mouseDrag(StripPointer(ribbon, 56, x, 48));
    }
    ReportPerStripEvent(state, allocations, 1);
    ribbon.mouseUp(StripPointer(ribbon, 56, x, 48));
}
BENCHMARK(BM_RibbonDragStep);

void BM_JuceSliderDragStep(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::Slider slider(juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    slider.setBounds(0, 0, 120, 96);
    slider.mouseDown(StripPointer(slider, 56, 56, 48));
    float x = 0;
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        x = x >= 112 ? 0 : x + 1;
        slider.mouseDrag(StripPointer(slider, 56, x, 48));
    }
    ReportPerStripEvent(state, allocations, 1);
    slider.mouseUp(StripPointer(slider, 56, x, 48));
}
BENCHMARK(BM_JuceSliderDragStep);

constexpr int kStripSweepEvents = 50;

void BM_DrawbarSweep(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    (void)StripImageFolder();
    StripGenerator generator;
    std::vector<uint32_t> ids;
    for (uint32_t k = 1; k <= 9; ++k)
        ids.push_back(k);
    JuceKelvoraLib::OrgeloWaveDrawer drawer("Drawbars", &generator, ids, 9, "bars");
    drawer.setBounds(0, 0, 300, 200);
    // The bounds were set before this call, and JUCE calls resized by itself just when the size
    // changes, so the layout is run again by hand.
    drawer.UpdateAfterChildrenLoading();
    drawer.resized();
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
    {
        drawer.mouseDown(StripPointer(drawer, 0, 0, 50));
        // The pointer goes from (0, 20) to (294, 167) in steps of 6 and 3 px, which crosses nearly
        // the whole 300 px width in one gesture.
        for (int i = 0; i < kStripSweepEvents; ++i)
            drawer.mouseDrag(StripPointer(drawer, 0, static_cast<float>(i * 6), static_cast<float>(20 + i * 3)));
        drawer.mouseUp(StripPointer(drawer, 0, 294, 50));
    }
    ReportPerStripEvent(state, allocations, kStripSweepEvents);
}
BENCHMARK(BM_DrawbarSweep);

void BM_PlainSetBoundsOnNineChildren(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::Component parent;
    parent.setBounds(0, 0, 300, 200);
    std::vector<std::unique_ptr<juce::Component>> bars;
    for (int k = 0; k < 9; ++k)
    {
        // The parent keeps plain pointers to its children, so the unique_ptrs own them. The vector
        // is declared after the parent, so the children go first and detach themselves while it
        // still exists.
        bars.push_back(std::make_unique<juce::Component>());
        parent.addAndMakeVisible(*bars.back());
    }
    BenchSupport::AllocationScope allocations;
    for (auto _ : state)
        for (int i = 0; i < kStripSweepEvents; ++i)
            bars[static_cast<size_t>(i % 9)]->setBounds(i * 6 / 9 * 32, 20 + i * 3, 20, 100);
    ReportPerStripEvent(state, allocations, kStripSweepEvents);
}
BENCHMARK(BM_PlainSetBoundsOnNineChildren);
} // namespace
