// The MIDI configuration toolbar's publication of every assignment (2,080 of them, to 500
// bound widgets) and its clearing, against a hand-written loop over plain juce::Components
// that sets the same flags and repaints the affected ones, in the same run; and one whole
// configuration switch (clear, select, republish, list rebuild) as a ratio to the list's
// rebuild alone. Counts the allocations per published record.
//
// The bound parameter's subscribers are stood for by a controller that hands each record to
// every widget's overlay with the test of concern the plug-in's parameter controllers apply.

#include "bench/wrapperlib/BenchAllocationCounter.h"
#include "tests/jucekelvoralib/FakeMidiAssignmentManager.h"
#include "tests/support/StubParameterController.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/MidiList/KelvoraToolbarMidiConfig.h"
#include "jucekelvoralib/src/DeclarativeUI/MidiAssignable.h"
#include "jucekelvoralib/src/Midi/MidiAssignmentConfig.h"
#include "jucekelvoralib/src/MidiList/MidiAssignmentResultList.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace ToolbarBench
{
using namespace JuceKelvoraLib;

// Widget i is bound to parameter i + 1, so the parameters run from 1 to 500. MakeConfig, the
// constructor and PublishByHand all rely on this numbering.
constexpr int kWidgets = 500;

class AssignableStub : public TestStubs::StubParameterController
{
public:
    using StubParameterController::StubParameterController;
    bool IsMidiAssignable() const override { return true; }
};

// A bound widget: its overlay shows the controller assigned to its parameter.
struct SWidget
{
    // The overlay is handed the addresses of the two members beside it, so a widget must not move
    // once made; the benches keep each one behind a unique_ptr. The overlay is also declared last,
    // so it is destroyed while the component and the controller still exist.
    explicit SWidget(uint32_t paramId, IMidiAssignmentManager& manager)
        : mComponent("Knob"), mController(paramId, "Param " + std::to_string(paramId))
    {
        mComponent.setBounds(0, 0, 40, 40);
        mAssignable.Init(&manager, &mComponent, &mController);
    }
    DeclarativeUI::SmartComponent mComponent;
    AssignableStub mController;
    MidiAssignable mAssignable;
};

// The toolbar's parameter: every record reaches every widget, as the parameter's listeners do.
class FanOut : public TestStubs::StubParameterController
{
public:
    FanOut(uint32_t id, std::vector<std::unique_ptr<SWidget>>& widgets) : StubParameterController(id), mWidgets(widgets) {}
    // The record arrives as raw bytes. One of another size is dropped without being counted, and
    // memcpy avoids assuming that the buffer is aligned for the struct.
    void SetData(const void* bytes, uint32_t size, bool) override
    {
        SMidiAssignmentData record;
        if (size != sizeof record)
            return;
        std::memcpy(&record, bytes, sizeof record);
        // Parameter id 0xFFFFFFFF addresses every widget at once; any other id concerns only the
        // widget bound to it. The whole list is walked either way, so 2,080 records cost 2,080 x
        // 500 = 1,040,000 tests.
        for (const std::unique_ptr<SWidget>& widget : mWidgets)
            if (record.mParamId == 0xFFFFFFFFu || record.mParamId == widget->mController.mParamId)
                widget->mAssignable.SetAssignedController(record.mController, record.mChannel);
        ++mRecords;
    }
    // A reference to the bench's own vector, so the bench must outlive this controller's last
    // record.
    std::vector<std::unique_ptr<SWidget>>& mWidgets;
    // Counts records received, not the widgets they changed.
    uint64_t mRecords = 0;
};

class Generator : public DeclarativeUI::IParameterControllerGenerator
{
public:
    explicit Generator(std::vector<std::unique_ptr<SWidget>>& widgets) : mWidgets(widgets) {}
    IParameterController* CreateParameterController(uint32_t paramId, DeclarativeUI::SmartComponent*,
                                                    DeclarativeUI::IViewControlled*) override
    {
        // Only the first request for 0xFFFFFFFF gets the fan-out. Later ones receive an ordinary
        // stub, so mFanOut keeps pointing to the controller whose records are counted.
        if (paramId == 0xFFFFFFFFu && mFanOut == nullptr)
        {
            mFanOut = new FanOut(paramId, mWidgets);
            return mFanOut;
        }
        return new AssignableStub(paramId, "Param " + std::to_string(paramId));
    }
    void RebindParameterController(IParameterController*, uint32_t) override {}
    IPresetManager* GetPresetManager() override { return nullptr; }
    std::vector<std::unique_ptr<SWidget>>& mWidgets;
    // A plain pointer for reading the record count; this class does not delete it.
    // BM_PublishThenClear counts on it being set while the toolbar is constructed.
    FanOut* mFanOut = nullptr;
};

// A configuration of that many assignments, on the widgets' parameters in turn.
MidiConfig MakeConfig(const std::string& name, int assignments, uint32_t firstParam)
{
    // Parameters are dealt out in turn and wrap after 500. As 2,080 is 4 x 500 + 80, a full
    // configuration goes round four times and then gives the first 80 parameters one more
    // controller each.
    MidiConfig config(name);
    int made = 0;
    for (int32_t channel = 0; channel < MidiAssignmentConfig::kNbChannels && made < assignments; ++channel)
        for (int32_t cc = 0; cc < MidiAssignmentConfig::kNbControllersPerChannel && made < assignments; ++cc, ++made)
            config.AssignCC(cc, channel, firstParam + static_cast<uint32_t>(made % kWidgets));
    return config;
}

struct SToolbarBench
{
    explicit SToolbarBench(int assignments)
    {
        for (int i = 0; i < kWidgets; ++i)
            mWidgets.push_back(std::make_unique<SWidget>(static_cast<uint32_t>(i + 1), mManager));
        MidiConfig a = MakeConfig("A", assignments, 1);
        // Starting one parameter later gives every controller a different parameter than in A, so
        // a switch changes each assignment. Its last parameter is 501, which no widget is bound
        // to.
        MidiConfig b = MakeConfig("B", assignments, 2);
        mManager.AddConfig("A", a, false);
        mManager.AddConfig("B", b, false);
        mManager.SelectConfig("A");
        // Made after the widgets exist and A is selected, since its generator hands out the
        // fan-out over those widgets.
        mToolbar = std::make_unique<KelvoraToolbarMidiConfig>("Toolbar", "", mManager, &mGenerator);
        for (int i = 0; i < kWidgets; ++i)
        {
            auto plain = std::make_unique<juce::Component>();
            plain->setBounds(0, 0, 40, 40);
            mPlain.push_back(std::move(plain));
        }
        // A controller or channel of -1 stands for no assignment.
        mPlainController.assign(kWidgets, -1);
        mPlainChannel.assign(kWidgets, -1);
    }
    // The same flags, set directly: every record visits every component, sets the matching
    // ones and repaints them.
    void PublishByHand(bool clear)
    {
        const MidiConfig& config = mManager.GetCurrentConfig(false);
        for (int32_t cc = 0; cc < MidiAssignmentConfig::kNbControllersPerChannel; ++cc)
            for (int32_t channel = 0; channel < MidiAssignmentConfig::kNbChannels; ++channel)
                if (const MidiCCAssignment* entry = config.FindCC(mManager.MakeCCKey(cc, channel)))
                    for (int i = 0; i < kWidgets; ++i)
                        if (entry->mParamId == static_cast<uint32_t>(i + 1))
                        {
                            mPlainController[static_cast<size_t>(i)] = clear ? -1 : cc;
                            mPlainChannel[static_cast<size_t>(i)] = clear ? -1 : channel;
                            mPlain[static_cast<size_t>(i)]->repaint();
                        }
        // The counterpart of a record addressed to every widget: all 500 components are reset and
        // repainted, including those without an assignment.
        if (clear)
            for (int i = 0; i < kWidgets; ++i)
            {
                mPlainController[static_cast<size_t>(i)] = -1;
                mPlain[static_cast<size_t>(i)]->repaint();
            }
    }

    // The order of the members matters. The runtime comes first and the toolbar follows the
    // manager, the widgets and the generator it uses, so destruction in reverse removes the
    // toolbar before any of them.
    juce::ScopedJuceInitialiser_GUI mGui;
    UiTest::FakeMidiAssignmentManager mManager;
    std::vector<std::unique_ptr<SWidget>> mWidgets;
    Generator mGenerator{mWidgets};
    std::unique_ptr<KelvoraToolbarMidiConfig> mToolbar;
    std::vector<std::unique_ptr<juce::Component>> mPlain;
    std::vector<int32_t> mPlainController;
    std::vector<int32_t> mPlainChannel;
};

double Seconds(const std::chrono::steady_clock::duration& elapsed)
{
    return std::chrono::duration<double>(elapsed).count();
}

void BM_PublishThenClear(benchmark::State& state)
{
    SToolbarBench bench(MidiAssignmentConfig::kNbAssignableControllers);
    double toolbarTime = 0.0;
    double handTime = 0.0;
    uint64_t allocations = 0;
    uint64_t records = 0;
    for (auto _ : state)
    {
        // Taken before the clock starts and subtracted after it stops, so the counting stays out
        // of both times.
        const uint64_t before = bench.mGenerator.mFanOut->mRecords;
        const auto start = std::chrono::steady_clock::now();
        const BenchSupport::AllocationScope scope;
        bench.mToolbar->UpdateMidiAssignmentDisplay();
        bench.mToolbar->ClearMidiAssignmentDisplay();
        allocations += scope.Elapsed().mCount;
        const auto middle = std::chrono::steady_clock::now();
        // Two passes, one that sets and one that clears, to match the update and the clearing
        // timed above.
        bench.PublishByHand(false);
        bench.PublishByHand(true);
        const auto end = std::chrono::steady_clock::now();
        records += bench.mGenerator.mFanOut->mRecords - before;
        toolbarTime += Seconds(middle - start);
        handTime += Seconds(end - middle);
    }
    state.counters["ratio"] = handTime > 0.0 ? toolbarTime / handTime : 0.0;
    // Records and allocations both cover the update and the clearing, so this is a mean over the
    // two. Without any record it reports 0 instead of dividing by zero.
    state.counters["allocations_per_record"] =
        records > 0 ? static_cast<double>(allocations) / static_cast<double>(records) : 0.0;
}
BENCHMARK(BM_PublishThenClear)->Unit(benchmark::kMillisecond);

void BM_SwitchConfiguration(benchmark::State& state)
{
    SToolbarBench bench(static_cast<int>(state.range(0)));
    SResultListInfos infos;
    infos.mRowHeight = 24.0f;
    SMidiSliderStyle style;
    style.mMargin = 4;
    // Shares the manager and the generator with the toolbar, and is declared after the bench so
    // that it is destroyed first.
    MidiAssigmentResultList list("MidiList", infos, nullptr, bench.mManager, &bench.mGenerator, style);
    list.setBounds(0, 0, 410, 12 * 24);
    const std::vector<std::string> names = bench.mManager.GetConfigNames();
    double switchTime = 0.0;
    double rebuildTime = 0.0;
    // Starts at 1 because the constructor has already selected A, the first one added. It then
    // alternates 1, 0, 1, so that each iteration chooses the other configuration and never the
    // current one.
    int next = 1;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        bench.mToolbar->OnMenuChosen(KelvoraToolbarMidiConfig::kFirstConfigItem + next, names);
        const auto middle = std::chrono::steady_clock::now();
        list.OnMidiConfigsChanged();
        const auto end = std::chrono::steady_clock::now();
        next = 1 - next;
        switchTime += Seconds(middle - start);
        rebuildTime += Seconds(end - middle);
        benchmark::DoNotOptimize(list.GetRowCount());
    }
    // Relates the whole switch to a rebuild of the same list with the same configuration: 30 ms
    // for switches against 20 ms for rebuilds gives 1.5.
    state.counters["ratio_to_rebuild"] = rebuildTime > 0.0 ? switchTime / rebuildTime : 0.0;
}
// A small configuration of 16 assignments against the full table shows how the ratio changes with
// size.
BENCHMARK(BM_SwitchConfiguration)->Arg(16)->Arg(MidiAssignmentConfig::kNbAssignableControllers)->Unit(benchmark::kMillisecond);
} // namespace ToolbarBench
