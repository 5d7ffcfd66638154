// The playlist view base on a small derived view: the paint of a 500-row view with its
// separators against a plain component filling the same rectangles by hand (with the
// allocations of one paint); the drag image of 1,000 selected rows, capped, against one row's
// snapshot (with the bytes the image holds); and a rebuild of 5,000 rows against 5,000
// juce::TextButtons created and placed by a hand-written loop, in the same run.

#include "jucekelvoralib/src/widgets/lists/EditableButton.h"
#include "jucekelvoralib/src/widgets/lists/PlaylistViewBase.h"

#include "../../../wrapperlib/BenchAllocationCounter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace JuceKelvoraLib;

constexpr int kBaseBenchWidth = 180;
// Used for the view's items and for the hand-written yardsticks alike, so both sides cover the
// same area.
constexpr int kBaseBenchRowHeight = 24;

// Supplies the little the base needs to work: a separator colour, a row height, a width and a drag
// description.
class BenchPlaylistView : public PlaylistViewBase
{
public:
    BenchPlaylistView() : PlaylistViewBase("Bench")
    {
        // The hand-written paint uses this same opaque colour; the two have to change together for
        // the comparison to hold.
        mSeparatorColour = juce::Colour(0xFF3A424Eu);
        mItemHeight = kBaseBenchRowHeight;
        setBounds(0, 0, kBaseBenchWidth, kBaseBenchRowHeight);
    }
    // One playlist header and its presets.
    void Fill(int presets)
    {
        ClearItems();
        // The bound is inclusive because row 0 is the header: Fill(499) makes 500 rows. Old items
        // are cleared first, so the view can be filled again.
        for (int row = 0; row <= presets; ++row)
        {
            auto item = std::make_unique<EditableButton>("Bench_Item_" + std::to_string(row), false);
            item->SetText(row == 0 ? std::string("Set") : "Preset " + std::to_string(row));
            AddItem(std::move(item), row == 0);
        }
        // Runs once after the last row, not once per added row.
        ApplyPlaylistFilter();
    }
    // Starts at 1 to leave the header out. It adds to the selection and does not clear what is
    // already selected.
    void SelectAllPresets()
    {
        for (int row = 1; row < GetItemCount(); ++row)
            mSelection.insert(row);
    }
    std::string GetDragDescription() const override { return "BENCH"; }
};

void BM_PlaylistBaseSeparatorPaint(benchmark::State& state)
{
    // The first call creates JUCE's message manager on this thread, which has to happen before a
    // component is made.
    juce::MessageManager::getInstance();
    BenchPlaylistView view;
    view.Fill(499);
    // Created after Fill, so the image takes the size the view has once its rows are in.
    juce::Image image(juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
    juce::Graphics graphics(image);
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        const BenchSupport::AllocationScope scope;
        view.PaintOverlay(graphics);
        // Assigned, not added up: the counter shows the last paint alone, when anything set up by
        // the first paint is already in place.
        allocations = scope.Elapsed().mCount;
    }
    state.counters["rows"] = static_cast<double>(view.GetItemCount());
    state.counters["allocations_per_paint"] = static_cast<double>(allocations);
}
BENCHMARK(BM_PlaylistBaseSeparatorPaint)->Unit(benchmark::kMicrosecond);

// The yardstick: the same 500 rectangles filled in the same colour.
void BM_PlaylistHandWrittenSeparatorPaint(benchmark::State& state)
{
    // Matches the 500 rows that Fill(499) gives the view.
    const int rows = 500;
    juce::Image image(juce::Image::ARGB, kBaseBenchWidth, rows * kBaseBenchRowHeight, true);
    juce::Graphics graphics(image);
    for (auto _ : state)
    {
        graphics.setColour(juce::Colour(0xFF3A424Eu));
        // Each separator is the bottom pixel line of its row: row 0 draws at y = 23 and row 499 at
        // 11,999, the last line of the image.
        for (int row = 0; row < rows; ++row)
            graphics.fillRect(0, (row + 1) * kBaseBenchRowHeight - 1, kBaseBenchWidth, 1);
        // Makes the compiler treat the pixels as read, so the fills cannot be dropped.
        benchmark::ClobberMemory();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_PlaylistHandWrittenSeparatorPaint)->Unit(benchmark::kMicrosecond);

void BM_PlaylistBaseDragImage(benchmark::State& state)
{
    juce::MessageManager::getInstance();
    BenchPlaylistView view;
    // Makes 1,001 rows, the header and the 1,000 presets that are then selected.
    view.Fill(1000);
    view.SelectAllPresets();
    int64_t imageBytes = 0;
    for (auto _ : state)
    {
        int offset = 0;
        // Row 500 is dragged from the middle of the selection, with selected rows on both sides.
        // The offset comes back through the second argument.
        const juce::Image image = view.BuildDragImage(500, offset);
        // Four bytes per pixel. The width is widened first, so the product is worked out in 64
        // bits.
        imageBytes = static_cast<int64_t>(image.getWidth()) * image.getHeight() * 4;
        benchmark::DoNotOptimize(offset);
    }
    state.counters["selected"] = 1000;
    state.counters["image_bytes"] = static_cast<double>(imageBytes);
}
BENCHMARK(BM_PlaylistBaseDragImage)->Unit(benchmark::kMicrosecond);

// The yardstick: the dragged row's own snapshot.
void BM_PlaylistOneRowSnapshot(benchmark::State& state)
{
    juce::MessageManager::getInstance();
    BenchPlaylistView view;
    view.Fill(1);
    // Item 0 is the header, so item 1 is the only preset. The reference holds because the view is
    // not filled again.
    EditableButton& row = *view.GetItem(1);
    for (auto _ : state)
    {
        const juce::Image image = row.createComponentSnapshot(row.getLocalBounds(), true);
        benchmark::DoNotOptimize(image.getWidth());
    }
    state.counters["image_bytes"] = static_cast<double>(row.getWidth()) * row.getHeight() * 4;
}
BENCHMARK(BM_PlaylistOneRowSnapshot)->Unit(benchmark::kMicrosecond);

// The view outlives the rounds, so each fill after the first also pays for clearing the 5,000 rows
// before it.
void BM_PlaylistBaseRebuild5000(benchmark::State& state)
{
    juce::MessageManager::getInstance();
    BenchPlaylistView view;
    for (auto _ : state)
    {
        view.Fill(4999);
        benchmark::DoNotOptimize(view.GetItemCount());
    }
    state.counters["rows"] = 5000;
}
BENCHMARK(BM_PlaylistBaseRebuild5000)->Unit(benchmark::kMillisecond);

// The yardstick: 5,000 toolkit buttons made, labelled and stacked.
void BM_PlaylistHandWrittenTextButtons5000(benchmark::State& state)
{
    juce::MessageManager::getInstance();
    juce::Component parent;
    parent.setBounds(0, 0, kBaseBenchWidth, kBaseBenchRowHeight);
    for (auto _ : state)
    {
        // The list lives inside the round, so destroying the buttons is timed too, as clearing the
        // rows is for the view.
        std::vector<std::unique_ptr<juce::TextButton>> buttons;
        buttons.reserve(5000);
        for (int i = 0; i < 5000; ++i)
        {
            auto button = std::make_unique<juce::TextButton>("Preset " + juce::String(i));
            parent.addAndMakeVisible(*button);
            button->setBounds(0, i * kBaseBenchRowHeight, kBaseBenchWidth, kBaseBenchRowHeight);
            buttons.push_back(std::move(button));
        }
        // 5,000 rows of 24 pixels make the parent 120,000 pixels high.
        parent.setSize(kBaseBenchWidth, 5000 * kBaseBenchRowHeight);
        benchmark::DoNotOptimize(buttons.data());
        // Detaches all buttons at once, before the list destroys them at the end of the round.
        parent.removeAllChildren();
    }
    state.counters["rows"] = 5000;
}
BENCHMARK(BM_PlaylistHandWrittenTextButtons5000)->Unit(benchmark::kMillisecond);
} // namespace
