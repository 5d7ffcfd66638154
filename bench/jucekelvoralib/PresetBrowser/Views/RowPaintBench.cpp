// Paints of the browser's rows and slots, each against the toolkit doing the same by hand in
// the same run (the ratio and the allocations per paint): a list of 100 editable rows with
// shortened texts and their hover children hidden against 100 text buttons with the same
// texts; the filter item's two-colour border of a 100 x 24 item against a rounded rectangle
// outline; the drop slot's overlay during a flash against a plain component filling the same
// rounded rectangle.

#include "../../../BenchCallTiming.h"
#include "../../../wrapperlib/BenchAllocationCounter.h"

#include "jucekelvoralib/src/PresetBrowserViews/Views/DropPresetComponent.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/FilterItem.h"
#include "jucekelvoralib/src/widgets/lists/EditableButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace JuceKelvoraLib;

// 100 rows of 20 pixels make both parents and the image 200 x 2000.
constexpr int kRowCount = 100;
constexpr int kRowW = 200;
constexpr int kRowH = 20;

// Keeps JUCE's GUI side initialised for as long as the object lives; the components in these
// benchmarks need that before they are created.
struct SRowPaintCanvas
{
    juce::ScopedJuceInitialiser_GUI mGui;
};

SRowPaintCanvas& TheRowPaintCanvas()
{
    // Allocated once on the first call and held by pointer, so JUCE stays up across all benchmarks
    // here and is not shut down among the static destructors at exit.
    static SRowPaintCanvas* const canvas = new SRowPaintCanvas;
    return *canvas;
}

// Times both paints alternately and reports each, their ratio and our allocations per paint.
template <class Ours, class Theirs>
void ComparePaints(benchmark::State& state, Ours&& ours, Theirs&& theirs)
{
    // Running sums, unlike the medians of the list and panel benchmarks: the counters are means,
    // and one slow round shifts them.
    double oursNs = 0.0;
    double theirsNs = 0.0;
    uint64_t allocations = 0;
    long rounds = 0;
    for (auto _ : state)
    {
        // Read straight after our paint, before the toolkit's turn, so only our side is counted.
        const BenchSupport::AllocationScope scope;
        oursNs += BenchSupport::NanosecondsPerCall(1, ours);
        allocations += scope.Elapsed().mCount;
        theirsNs += BenchSupport::NanosecondsPerCall(1, theirs);
        ++rounds;
    }
    const double n = static_cast<double>(rounds);
    // From nanoseconds over all rounds to microseconds per paint: 250,000 ns over 10 rounds gives
    // 25.
    state.counters["ours_us"] = oursNs / 1000.0 / n;
    state.counters["toolkit_us"] = theirsNs / 1000.0 / n;
    // Both sums cover the same number of rounds, so their quotient equals the ratio of the means.
    // Below 1 our paint is the faster one.
    state.counters["ratio"] = oursNs / theirsNs;
    state.counters["allocs_per_paint"] = static_cast<double>(allocations) / n;
}

// Even the shortest result, "Preset Name Number 0 Long", has 25 characters, so the limit of 12 set
// on the rows applies to all of them.
std::string RowText(int i)
{
    return "Preset Name Number " + std::to_string(i) + " Long";
}

// The vectors own the children while the parents hold plain pointers. They are declared after the
// parents and so destroyed before them, and each child leaves a parent that still exists.
void BM_EditableRowsPaint(benchmark::State& state)
{
    TheRowPaintCanvas();
    juce::Component ours;
    juce::Component theirs;
    ours.setSize(kRowW, kRowH * kRowCount);
    theirs.setSize(kRowW, kRowH * kRowCount);
    std::vector<std::unique_ptr<EditableButton>> rows;
    std::vector<std::unique_ptr<juce::TextButton>> buttons;
    for (int i = 0; i < kRowCount; ++i)
    {
        auto row = std::make_unique<EditableButton>("row" + std::to_string(i), false);
        row->setBounds(0, i * kRowH, kRowW, kRowH);
        row->SetMaxDisplayChars(12);
        row->SetText(RowText(i));
        row->SetTextColour(juce::Colours::white);
        ours.addAndMakeVisible(row.get());
        // Takes the text as the row shows it, after limit and text are set, so the toolkit draws
        // the shortened string and not the full one. It also has to happen before the row is moved
        // into its vector.
        auto button = std::make_unique<juce::TextButton>(row->GetDisplayedText());
        button->setBounds(0, i * kRowH, kRowW, kRowH);
        theirs.addAndMakeVisible(button.get());
        rows.push_back(std::move(row));
        buttons.push_back(std::move(button));
    }
    juce::Image image(juce::Image::ARGB, kRowW, kRowH * kRowCount, true, juce::SoftwareImageType());
    ComparePaints(
        state,
        [&] {
            juce::Graphics graphics(image);
            ours.paintEntireComponent(graphics, false);
        },
        [&] {
            juce::Graphics graphics(image);
            theirs.paintEntireComponent(graphics, false);
        });
}
BENCHMARK(BM_EditableRowsPaint)->Unit(benchmark::kMicrosecond);

// Calls the border painting directly instead of painting the whole item, so the item's fill and
// text stay out of the measurement.
void BM_FilterItemBorder(benchmark::State& state)
{
    TheRowPaintCanvas();
    FilterItem item("item", false);
    item.setSize(100, 24);
    juce::Image image(juce::Image::ARGB, 100, 24, true, juce::SoftwareImageType());
    ComparePaints(
        state,
        [&] {
            juce::Graphics graphics(image);
            item.PaintBorder(graphics, juce::Colours::red, juce::Colours::blue, 0, 0, 100, 24, 6);
        },
        [&] {
            juce::Graphics graphics(image);
            graphics.setColour(juce::Colours::red);
            graphics.drawRoundedRectangle(0.5f, 0.5f, 99.0f, 23.0f, 5.5f, 1.0f);
        });
}
BENCHMARK(BM_FilterItemBorder)->Unit(benchmark::kMicrosecond);

class PlainRoundedFill : public juce::Component
{
public:
    void paint(juce::Graphics& graphics) override
    {
        // The slot's green with an alpha of 0xE6, 230 of 255 or about 90 percent, so this fill has
        // to blend with the image like a translucent overlay.
        graphics.setColour(juce::Colour(0xE600FF00u));
        graphics.fillRoundedRectangle(getLocalBounds().toFloat(), 6.0f);
    }
};

void BM_DropSlotFlashOverlay(benchmark::State& state)
{
    TheRowPaintCanvas();
    DropPresetComponent slot("slot", 1, false);
    slot.setSize(40, 40);
    slot.SetDragColour(juce::Colour(0xFF00FF00u));
    // Starts the flash and advances it by calling the timer callback by hand, as no message loop
    // runs here to deliver ticks. The timer is then stopped, so all timed paints see the flash at
    // the same step. Stopping has to come last, after the calls that drive it.
    slot.StartFlash();
    slot.timerCallback();
    slot.timerCallback();
    slot.stopTimer();
    PlainRoundedFill plain;
    plain.setSize(40, 40);
    juce::Image image(juce::Image::ARGB, 40, 40, true, juce::SoftwareImageType());
    ComparePaints(
        state,
        [&] {
            juce::Graphics graphics(image);
            slot.paintEntireComponent(graphics, false);
        },
        [&] {
            juce::Graphics graphics(image);
            plain.paintEntireComponent(graphics, false);
        });
}
BENCHMARK(BM_DropSlotFlashOverlay)->Unit(benchmark::kMicrosecond);
} // namespace
