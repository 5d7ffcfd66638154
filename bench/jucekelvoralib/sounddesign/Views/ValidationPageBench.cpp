// What the Validation page costs: a refresh over 5,000 findings in 20 kinds (every group and
// row copies its findings and holds a look and feel), against 20 frames and lists built by hand
// over the same vectors by reference, in the same run; and scrolling a group of 12 findings by
// one row, against a plain list of labels.

#include "BenchHeap.h"

#include "../../../BenchCallTiming.h"

#include "jucekelvoralib/src/sounddesign/Views/TabPresetValidator.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace JuceKelvoraLib;
using namespace JuceKelvoraLib::SoundDesignManager;

constexpr int kKinds = 20;
// Spread evenly over the kinds, this gives 250 findings in each.
constexpr int kFindings = 5000;

class ValidationBenchManager : public IPresetManager
{
};

// Fifty values per preset give each copied finding a real weight: 5,000 findings carry 250,000 map
// entries between them.
PresetData FindingPreset(int index)
{
    PresetData preset;
    preset.mId = PresetDataId("P", "Preset " + std::to_string(index), "Pad", "Ann", 0);
    for (int value = 0; value < 50; ++value)
        preset.mValues["Param " + std::to_string(value)] = 0.5f;
    return preset;
}

// A list of labels over a vector it reads by reference.
class PlainRows : public juce::ListBoxModel
{
public:
    // Only the reference is kept, so the vector must outlive this model and every list that shows
    // it.
    explicit PlainRows(const std::vector<PresetCheckResult>& results) : mResults(results) {}
    int getNumRows() override { return static_cast<int>(mResults.size()); }
    void paintListBoxItem(int, juce::Graphics&, int, int, bool) override {}
    // The list box hands over ownership of the existing component, so each path must either return
    // it or delete it. A list can ask for rows past the end, such as row 12 of 12, and those get
    // nullptr.
    juce::Component* refreshComponentForRow(int row, bool, juce::Component* existing) override
    {
        if (row < 0 || row >= getNumRows())
        {
            delete existing;
            return nullptr;
        }
        // The cast gives null both for a missing component and for one of another type. Deleting
        // null does nothing, so one branch serves both cases.
        auto* label = dynamic_cast<juce::Label*>(existing);
        if (label == nullptr)
        {
            delete existing;
            label = new juce::Label();
        }
        label->setText(juce::String(mResults[static_cast<size_t>(row)].mMessage), juce::dontSendNotification);
        return label;
    }

private:
    const std::vector<PresetCheckResult>& mResults;
};

// The list holds a pointer to mRows inside the same object, so a group must stay where it was
// built. The destructor detaches the model before either member goes.
struct SPlainGroup
{
    explicit SPlainGroup(const std::vector<PresetCheckResult>& results) : mRows(results)
    {
        mList.setModel(&mRows);
        mList.setRowHeight(25);
    }
    ~SPlainGroup() { mList.setModel(nullptr); }
    juce::GroupComponent mFrame;
    PlainRows mRows;
    juce::ListBox mList;
};

double MillisecondsSince(const std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_ValidationRefreshOf5000In20KindsAgainstPlainGroups(benchmark::State& state)
{
    juce::MessageManager::getInstance();
    ValidationBenchManager manager;
    SoundDesignerModeController mode(manager);
    // The kinds run from 9 to 28 in turn: finding 0 gets 9, finding 19 gets 28 and finding 20
    // starts again at 9.
    for (int i = 0; i < kFindings; ++i)
        mode.mErrors.AddResult(9 + i % kKinds, "finding " + std::to_string(i), FindingPreset(i), i);
    TabPresetValidator page(mode, 1280.0f);
    page.setSize(480, 829);
    std::vector<double> refreshes;
    std::vector<double> plain;
    size_t refreshAllocations = 0;
    for (auto _ : state)
    {
        BenchHeap::Reset();
        auto start = std::chrono::steady_clock::now();
        page.Refresh();
        refreshes.push_back(MillisecondsSince(start));
        // Overwritten on each pass, so the reported counter is that of the last refresh and not an
        // average.
        refreshAllocations = BenchHeap::AllocationsSinceReset();
        start = std::chrono::steady_clock::now();
        {
            // Declared before the groups so that they are destroyed first, while their parent
            // still exists.
            juce::Component container;
            // Held through pointers so that growth of the vector moves no group, which would break
            // the link from each list to its model.
            std::vector<std::unique_ptr<SPlainGroup>> groups;
            int y = 0;
            // Bound by reference, so the plain side copies no findings; its lists read the
            // container's own vectors.
            for (const auto& [kind, results] : mode.mErrors.mResults)
            {
                groups.push_back(std::make_unique<SPlainGroup>(results));
                SPlainGroup& group = *groups.back();
                group.mFrame.setText(juce::String(kind));
                group.mFrame.setBounds(0, y, 450, 220);
                group.mList.setBounds(12, y + 20, 438, 200);
                container.addAndMakeVisible(group.mFrame);
                container.addAndMakeVisible(group.mList);
                y += 220;
            }
            // Taken inside the block, before the closing brace destroys the groups, so the plain
            // figure covers building them but not tearing them down.
            plain.push_back(MillisecondsSince(start));
        }
    }
    BenchSupport::ReportMedianRatio(state, "refresh_ms", refreshes, "plain_ms", plain);
    state.counters["refresh_allocations"] = static_cast<double>(refreshAllocations);
}
BENCHMARK(BM_ValidationRefreshOf5000In20KindsAgainstPlainGroups)->Unit(benchmark::kMillisecond)->Iterations(5);

template <class Scroll>
void MeasureScrolls(benchmark::State& state, juce::ListBox& list, Scroll&& scroll)
{
    list.setBounds(0, 0, 400, 135);
    // Has the rows made before the heap counter is reset, so the allocations belong to scrolling
    // and not to the first fill.
    list.updateContent();
    int row = 0;
    BenchHeap::Reset();
    for (auto _ : state)
    {
        // Twelve rows of 25 pixels make 300, and 135 are visible, so the view can move by 165. The
        // highest position here is 6 * 25 = 150, which stays within that. After row 6 the view
        // jumps back to the top, so one step in seven covers six rows.
        row = (row + 1) % 7;
        scroll(row);
    }
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(BenchHeap::AllocationsSinceReset()), benchmark::Counter::kAvgIterations);
}

void BM_ValidationGroupScrollOfTwelveByOneRow(benchmark::State& state)
{
    juce::MessageManager::getInstance();
    ValidationBenchManager manager;
    SoundDesignerModeController mode(manager);
    for (int i = 0; i < 12; ++i)
        mode.mErrors.AddResult(12, "finding " + std::to_string(i), FindingPreset(i), i);
    TabPresetValidator page(mode, 1280.0f);
    page.setSize(480, 600);
    // All findings were added under kind 12, so at(12) finds the twelve of them; for a kind that
    // was never added it would throw. The group is declared after the mode and the page it is
    // given, so it goes before them.
    GroupPresetToValidate group("No comments (12) ", mode.mErrors.mResults.at(12), false, mode, page, 450, 300);
    MeasureScrolls(state, group.GetListBox(), [&](int row) { group.GetListBox().getViewport()->setViewPosition(0, row * 25); });
}
BENCHMARK(BM_ValidationGroupScrollOfTwelveByOneRow)->Unit(benchmark::kMicrosecond);

void BM_PlainLabelListScrollOfTwelveByOneRow(benchmark::State& state)
{
    juce::MessageManager::getInstance();
    PresetCheckResultContainer results;
    for (int i = 0; i < 12; ++i)
        results.AddResult(12, "finding " + std::to_string(i), FindingPreset(i), i);
    // The rows read this vector by reference, so the container has to be declared before the
    // group. The findings match those of the validation group, which leaves the row components as
    // the difference.
    SPlainGroup group(results.mResults.at(12));
    MeasureScrolls(state, group.mList, [&](int row) { group.mList.getViewport()->setViewPosition(0, row * 25); });
}
BENCHMARK(BM_PlainLabelListScrollOfTwelveByOneRow)->Unit(benchmark::kMicrosecond);
} // namespace
