// The sample browser's lists against plain JUCE in the same run: showing a bank of 1 000
// samples (rows made, styled and laid out) against 1 000 juce::Label children made and laid
// out by hand; selecting by path over 1 000 rows against a plain loop of string comparisons;
// the sample list's separators of 100 rows against the same fillRect calls by hand. Heap
// bytes per row and allocations per paint are counted.

#include "BenchHeap.h"

#include "jucekelvoralib/src/widgets/samplebrowser/SampleLists.h"

#include "basictools/Resources.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace SampleListsBench
{
namespace fs = std::filesystem;
using JuceKelvoraLib::SampleList;

// Compares three SampleList operations, filling from a folder, selecting by path and painting
// separators, with hand-written equivalents of the same size. Bank writes the sample files on
// first use and ListOf turns a bank into a filled list; the fill benchmark builds its list itself
// so that it can choose what is timed and counted. Gui has to run before the first component is
// made, which is why it opens the helpers and benchmarks that create one. Heap figures are read
// between a BenchHeap::Reset and the matching query, so the place of each Reset decides what they
// include.
constexpr int kSamples = 1000;
constexpr int kPaintedRows = 100;
constexpr int kRowHeight = 30;
constexpr int kWidth = 300;

// The first call starts JUCE and later calls return the same object. It is never deleted, so JUCE
// is not shut down during static destruction.
juce::ScopedJuceInitialiser_GUI& Gui()
{
    static auto* const gui = new juce::ScopedJuceInitialiser_GUI;
    return *gui;
}

// A resource folder with the icon face and a bank of `count` empty sample files, made once.
std::string Bank(int count)
{
    // Runs once per process; the process id in the name keeps two simultaneous runs apart.
    static const fs::path root = [] {
        const fs::path folder = fs::temp_directory_path() / ("vexo-samplelists-bench-" + std::to_string(::getpid()));
        // copy_file does not create missing folders, so the fonts folder has to exist first.
        fs::create_directories(folder / "fonts");
        fs::copy_file(std::string(VEXO_FONTS_DIR) + "/Kelvora.ttf", folder / "fonts/Kelvora.ttf",
                      fs::copy_options::overwrite_existing);
        Resources::Instance()->SetResourcesFolder(folder.string() + "/");
        return folder;
    }();
    const fs::path bank = root / ("bank" + std::to_string(count));
    // The count is part of the folder name, so the banks of 1000 and 100 samples never mix. Only
    // the folder's existence is tested, not the number of files in it.
    if (!fs::exists(bank))
    {
        fs::create_directories(bank);
        // Starting at 10000 gives every name the same width, so alphabetical and numeric order
        // agree: "sample 10000" to "sample 10999" for 1000 files. Each file holds just the four
        // characters RIFF.
        for (int i = 0; i < count; ++i)
            std::ofstream(bank / ("sample " + std::to_string(10000 + i) + ".wav")) << "RIFF";
    }
    return bank.string();
}

std::unique_ptr<SampleList> ListOf(int count)
{
    Gui();
    const std::string bank = Bank(count);
    auto list = std::make_unique<SampleList>("L");
    // Extensions, row height and width are set before SetFolder, so they are in place when the
    // rows are made.
    list->mExtensions = {".wav"};
    list->mItemHeight = static_cast<float>(kRowHeight);
    list->setSize(kWidth, kRowHeight);
    list->SetFolder(bank, true, false, false);
    return list;
}

// The heap a shown bank holds: measured from a list that had no rows.
void BM_SampleListSetFolder1000(benchmark::State& state)
{
    Gui();
    // Fetched before the loop, so writing the files is never part of the timing.
    const std::string bank = Bank(kSamples);
    std::unique_ptr<SampleList> list;
    int64_t live = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        // The previous list is freed before the heap count restarts; otherwise its release would
        // be set against the new list's bytes.
        list.reset();
        BenchHeap::Reset();
        list = std::make_unique<SampleList>("L");
        list->mExtensions = {".wav"};
        list->mItemHeight = static_cast<float>(kRowHeight);
        list->setSize(kWidth, kRowHeight);
        state.ResumeTiming();
        list->SetFolder(bank, true, false, false);
        benchmark::DoNotOptimize(list->getHeight());
        // Read while the list is alive. The Reset came before make_unique, so the list object
        // itself is counted along with its rows.
        live = BenchHeap::LiveBytesSinceReset();
    }
    // The value of the last pass, spread over the rows: 500000 live bytes would show as 500 per
    // row.
    state.counters["heap_bytes_per_row"] = static_cast<double>(live) / kSamples;
    state.SetLabel(std::to_string(list->GetItemCount()) + " rows");
}
BENCHMARK(BM_SampleListSetFolder1000)->Unit(benchmark::kMillisecond);

void BM_LabelsMadeAndLaidOutByHand1000(benchmark::State& state)
{
    Gui();
    juce::Component parent;
    parent.setSize(kWidth, kSamples * kRowHeight);
    std::vector<std::unique_ptr<juce::Label>> labels;
    int64_t live = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        // Old labels are detached and destroyed off the clock. shrink_to_fit asks for the vector's
        // storage back too, so that its growth counts again in the next pass.
        for (auto& label : labels)
            parent.removeChildComponent(label.get());
        labels.clear();
        labels.shrink_to_fit();
        BenchHeap::Reset();
        state.ResumeTiming();
        for (int i = 0; i < kSamples; ++i)
        {
            auto label = std::make_unique<juce::Label>("sample " + std::to_string(10000 + i) + ".wav",
                                                       "sample " + std::to_string(10000 + i));
            // Integer arithmetic from left to right: 300 * 969 / 1000 gives 290 pixels. Dividing
            // first would give 0.
            label->setBounds(0, i * kRowHeight, kWidth * 969 / 1000, kRowHeight);
            parent.addAndMakeVisible(label.get());
            labels.push_back(std::move(label));
        }
        live = BenchHeap::LiveBytesSinceReset();
    }
    state.counters["heap_bytes_per_row"] = static_cast<double>(live) / kSamples;
}
BENCHMARK(BM_LabelsMadeAndLaidOutByHand1000)->Unit(benchmark::kMillisecond);

void BM_SampleListSelectPath1000(benchmark::State& state)
{
    auto list = ListOf(kSamples);
    const std::string last = list->GetItem(kSamples - 1)->getName().toStdString();
    const std::string first = list->GetItem(0)->getName().toStdString();
    bool toggle = false;
    for (auto _ : state)
    {
        // The first pass selects the last row, the next one row 0, so every call moves the
        // selection instead of repeating it.
        toggle = !toggle;
        list->SelectPath(toggle ? last : first);
        benchmark::DoNotOptimize(list->mSelectedIndex);
    }
}
BENCHMARK(BM_SampleListSelectPath1000)->Unit(benchmark::kMicrosecond);

void BM_StringComparisonLoop1000(benchmark::State& state)
{
    auto list = ListOf(kSamples);
    std::vector<std::string> names;
    for (size_t i = 0; i < list->GetItemCount(); ++i)
        names.push_back(list->GetItem(i)->getName().toStdString());
    // The worst case for a forward search: the match comes at index 999, after 999 failed
    // comparisons.
    const std::string last = names.back();
    for (auto _ : state)
    {
        int64_t found = -1;
        for (size_t i = 0; i < names.size(); ++i)
            if (found < 0 && names[i] == last)
                found = static_cast<int64_t>(i);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_StringComparisonLoop1000)->Unit(benchmark::kMicrosecond);

void BM_SampleListSeparators100(benchmark::State& state)
{
    auto list = ListOf(kPaintedRows);
    list->SetBorder(true);
    list->SetBorderThickness(1.0f);
    // Set directly, without a click or SelectPath. Row 50 is also the one whose two edges the
    // hand-drawn version highlights.
    list->mSelectedIndex = kPaintedRows / 2;
    // One row taller than the list: 101 * 30 = 3030 pixels, so the line below the last row, at y =
    // 3000, still falls inside the image.
    juce::Image image(juce::Image::ARGB, kWidth, (kPaintedRows + 1) * kRowHeight, true);
    juce::Graphics graphics(image);
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        BenchHeap::Reset();
        list->PaintBackground(graphics);
        // Assigned, not summed, so the counter shows the allocations of the last paint alone.
        allocations = BenchHeap::AllocationsSinceReset();
    }
    state.counters["allocations_per_paint"] = static_cast<double>(allocations);
}
BENCHMARK(BM_SampleListSeparators100)->Unit(benchmark::kMicrosecond);

void BM_SeparatorRectanglesByHand100(benchmark::State& state)
{
    Gui();
    juce::Image image(juce::Image::ARGB, kWidth, (kPaintedRows + 1) * kRowHeight, true);
    juce::Graphics graphics(image);
    // 0x19 is 25 of 255, roughly a tenth of full opacity.
    const juce::Colour faint = juce::Colours::white.withAlpha(juce::uint8(0x19));
    const juce::Colour highlight = juce::Colours::white;
    const int width = kWidth * 969 / 1000;
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        BenchHeap::Reset();
        // The bound is inclusive because 100 rows have 101 edges, from y = 0 to y = 3000.
        for (int i = 0; i <= kPaintedRows; ++i)
        {
            // Edges 50 and 51, at y = 1500 and 1530, are the top and bottom of the selected row.
            graphics.setColour(i == kPaintedRows / 2 || i == kPaintedRows / 2 + 1 ? highlight : faint);
            graphics.fillRect(0, i * kRowHeight, width, 1);
        }
        allocations = BenchHeap::AllocationsSinceReset();
    }
    state.counters["allocations_per_paint"] = static_cast<double>(allocations);
}
BENCHMARK(BM_SeparatorRectanglesByHand100)->Unit(benchmark::kMicrosecond);
} // namespace SampleListsBench
