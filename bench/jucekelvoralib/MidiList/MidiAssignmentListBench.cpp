// The MIDI assignment list's rebuild from the working configuration (one assignment, and every
// key of the 16 x 130 table used) and its paint of 12 rows, each against a juce::TableListBox
// whose model is filled with the same texts by hand in the same run. Counts the allocations of
// a rebuild per row (a row is one parameter controller and two range sliders).

#include "bench/wrapperlib/BenchAllocationCounter.h"
#include "tests/jucekelvoralib/FakeMidiAssignmentManager.h"
#include "tests/support/StubParameterController.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucekelvoralib/src/Midi/MidiAssignmentConfig.h"
#include "jucekelvoralib/src/MidiList/MidiAssignmentResultList.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace JuceKelvoraLib;

class Generator : public DeclarativeUI::IParameterControllerGenerator
{
public:
    // The name has the same form as the text FillTableByHand writes, "Param 7" for id 7, so both
    // lists show equal strings.
    IParameterController* CreateParameterController(uint32_t paramId, DeclarativeUI::SmartComponent*,
                                                    DeclarativeUI::IViewControlled*) override
    {
        return new TestStubs::StubParameterController(paramId, "Param " + std::to_string(paramId));
    }
    void RebindParameterController(IParameterController*, uint32_t) override {}
    IPresetManager* GetPresetManager() override { return nullptr; }
};

// The texts of the list's rows, for the hand-made table.
class TextModel : public juce::TableListBoxModel
{
public:
    int getNumRows() override { return static_cast<int>(mRows.size()); }
    void paintRowBackground(juce::Graphics& g, int, int, int, bool selected) override
    {
        if (selected)
            g.fillAll(juce::Colours::lightblue);
    }
    void paintCell(juce::Graphics& g, int row, int column, int width, int height, bool) override
    {
        // Column ids start at 1. Columns 4 and 5, Min and Max, have no text in the model and stay
        // empty, and a row past the end of the data is ignored.
        if (row < 0 || row >= getNumRows() || column < 1 || column > 3)
            return;
        g.setColour(juce::Colours::white);
        g.drawText(mRows[static_cast<size_t>(row)][static_cast<size_t>(column - 1)], 0, 0, width, height,
                   column == 3 ? juce::Justification::centredLeft : juce::Justification::centred);
    }
    // One entry per row: channel, controller number, parameter name. The table must be told
    // through updateContent whenever the number of rows changes.
    std::vector<std::array<std::string, 3>> mRows;
};

// Holds the list under test and the hand-made table side by side, at the same size and fed from
// the same manager, so that a benchmark can time one right after the other.
struct SBench
{
    explicit SBench(int assignments)
    {
        MidiConfig config("Bench");
        int made = 0;
        // Fills channel by channel and stops as soon as enough are made, which is why both
        // conditions test the count. With 12 assignments, channel 0 gets controllers 0 to 11 on
        // parameters 1 to 12.
        for (int32_t channel = 0; channel < MidiAssignmentConfig::kNbChannels && made < assignments; ++channel)
            for (int32_t cc = 0; cc < MidiAssignmentConfig::kNbControllersPerChannel && made < assignments; ++cc, ++made)
                config.AssignCC(cc, channel, static_cast<uint32_t>(made + 1));
        mManager.AddConfig("Bench", config, false);
        mManager.SelectConfig("Bench");
        SResultListInfos infos;
        infos.mRowHeight = 24.0f;
        SMidiSliderStyle style;
        style.mMargin = 4;
        mList = std::make_unique<MidiAssigmentResultList>("MidiList", infos, nullptr, mManager, &mGenerator, style);
        mList->setBounds(0, 0, 410, 12 * 24);
        mTable.setBounds(0, 0, 410, 12 * 24);
        mTable.setRowHeight(24);
        const char* titles[] = {"Ch", "CC", "Control", "Min", "Max"};
        // The widths add up to 410, the width of both components.
        const int widths[] = {41, 41, 164, 82, 82};
        for (int i = 0; i < 5; ++i)
            mTable.getHeader().addColumn(titles[i], i + 1, widths[i]);
        // The columns still come from the header, but at height 0 it takes no space, so exactly 12
        // rows of 24 pixels fill the 288.
        mTable.setHeaderHeight(0);
    }
    // Looks up every key of the table whatever the number of assignments, so with a single one the
    // hand-made side still pays for 2,080 look-ups. The channel is shown from 1, the controller
    // number from 0.
    void FillTableByHand()
    {
        mModel.mRows.clear();
        const MidiConfig& config = mManager.GetCurrentConfig(false);
        for (int32_t channel = 0; channel < MidiAssignmentConfig::kNbChannels; ++channel)
            for (int32_t cc = 0; cc < MidiAssignmentConfig::kNbControllersPerChannel; ++cc)
                if (const MidiCCAssignment* entry = config.FindCC(mManager.MakeCCKey(cc, channel)))
                    mModel.mRows.push_back({std::to_string(channel + 1), std::to_string(cc),
                                            "Param " + std::to_string(entry->mParamId)});
        mTable.updateContent();
    }

    // Declared first, so the JUCE runtime is up before any component is made and goes down after
    // the last one is destroyed.
    juce::ScopedJuceInitialiser_GUI mGui;
    UiTest::FakeMidiAssignmentManager mManager;
    Generator mGenerator;
    std::unique_ptr<MidiAssigmentResultList> mList;
    TextModel mModel;
    // Comes after the model it points to, and is therefore destroyed before it.
    juce::TableListBox mTable{"Hand", &mModel};
};

double Seconds(const std::chrono::steady_clock::duration& elapsed)
{
    return std::chrono::duration<double>(elapsed).count();
}

// The benchmark's own time covers both sides, so "ratio" is the figure to follow: list time over
// hand time, summed over all iterations.
void BM_RebuildRows(benchmark::State& state)
{
    SBench bench(static_cast<int>(state.range(0)));
    double listTime = 0.0;
    double handTime = 0.0;
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        // Opened just before the rebuild and read right after it, so the allocations of the
        // hand-made fill are not counted.
        const BenchSupport::AllocationScope scope;
        bench.mList->OnMidiConfigsChanged();
        allocations += scope.Elapsed().mCount;
        const auto middle = std::chrono::steady_clock::now();
        bench.FillTableByHand();
        const auto end = std::chrono::steady_clock::now();
        listTime += Seconds(middle - start);
        handTime += Seconds(end - middle);
        benchmark::DoNotOptimize(bench.mList->GetRowCount());
    }
    const double rows = static_cast<double>(bench.mList->GetRowCount());
    state.counters["ratio"] = handTime > 0.0 ? listTime / handTime : 0.0;
    // Averaged over iterations, then over rows: 6,000 allocations in 3 iterations of 20 rows give
    // 100. An empty list divides by 1 instead of 0.
    state.counters["allocations_per_row"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations()) / (rows > 0 ? rows : 1.0);
}
// A single row shows the fixed cost of a rebuild; the full table shows the cost per row.
BENCHMARK(BM_RebuildRows)->Arg(1)->Arg(MidiAssignmentConfig::kNbAssignableControllers)->Unit(benchmark::kMicrosecond);

void BM_PaintTwelveRows(benchmark::State& state)
{
    SBench bench(12);
    // Both sides get their 12 rows before the loop, so that only painting is timed.
    bench.mList->OnMidiConfigsChanged();
    bench.mList->setBounds(0, 0, 410, 12 * 24);
    bench.FillTableByHand();
    // One image serves both sides and all iterations, so its allocation stays out of the timings.
    juce::Image image(juce::Image::ARGB, 410, 12 * 24, true);
    double listTime = 0.0;
    double handTime = 0.0;
    for (auto _ : state)
    {
        juce::Graphics g(image);
        const auto start = std::chrono::steady_clock::now();
        // Paints the component with its children directly into the image, so no window is needed.
        bench.mList->paintEntireComponent(g, false);
        const auto middle = std::chrono::steady_clock::now();
        bench.mTable.paintEntireComponent(g, false);
        const auto end = std::chrono::steady_clock::now();
        listTime += Seconds(middle - start);
        handTime += Seconds(end - middle);
    }
    state.counters["ratio"] = handTime > 0.0 ? listTime / handTime : 0.0;
}
BENCHMARK(BM_PaintTwelveRows)->Unit(benchmark::kMicrosecond);
} // namespace
