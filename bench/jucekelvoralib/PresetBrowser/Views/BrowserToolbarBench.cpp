// The browser toolbar's costs: a burst of 100 next presses and the one reload timer fire on
// 1,000 results, against 100 selection steps and one load made by hand, timed in the same run
// (the ratio and the loads per burst); and one loaded notification (the preset button's text
// and five signals to no-op slots) against a toolkit button's text and five std::function calls
// (the ratio and the allocations per call).

#include "../../../BenchCallTiming.h"
#include "../../../wrapperlib/BenchAllocationCounter.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/BrowserToolbarPreset.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace JuceKelvoraLib;
using DeclarativeUI::SmartComponent;

// A burst starts at the first result and makes 100 presses, so it stays far from the end of the
// 1,000.
constexpr int kToolbarResults = 1000;
constexpr int kToolbarPresses = 100;
constexpr int kToolbarCallsPerRound = 1000;

class ToolbarBenchManager : public IPresetManager
{
public:
    bool HasPresetBrowserController() const override { return mBrowser != nullptr; }
    // Dereferences the pointer, so it may be called only once HasPresetBrowserController gives
    // true.
    IPresetBrowserController& GetPresetBrowserController() override { return *mBrowser; }
    using IPresetManager::EditedPreset;
    // Set after construction, because the controller takes the manager's address and so has to be
    // made second.
    PresetBrowserController* mBrowser = nullptr;
};

// Counts the loads instead of running them.
class CountingController : public PresetBrowserController
{
public:
    using PresetBrowserController::PresetBrowserController;
    bool LoadPresetFile(int32_t, const std::string& path, bool) override
    {
        // Reporting success lets the caller go on as after a real load, while no file is opened;
        // the paths in the entries don't exist.
        ++mLoads;
        benchmark::DoNotOptimize(path.data());
        return true;
    }
    long mLoads = 0;
};

struct SToolbarBench
{
    SToolbarBench()
    {
        // The process id keeps two runs at the same time apart; the removal that follows clears
        // what an earlier process with the same id may have left.
        mFolder = std::filesystem::temp_directory_path() / ("vexo_toolbar_bench_" + std::to_string(::getpid()));
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
        mController = std::make_unique<CountingController>(
            (mFolder / "db.db3").string(), &mManager,
            std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)});
        mController->Initialize(false, false, false);
        mManager.mBrowser = mController.get();
        // The results go straight into the model without passing through the database, and only
        // after Initialize, so that the set-up can't replace them.
        auto& entries = mController->GetModel().mEntries;
        for (int i = 0; i < kToolbarResults; ++i)
        {
            PresetBrowserEntry entry;
            entry.id.mName = "Preset " + std::to_string(i);
            entry.id.mPack = "Bench";
            entry.id.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
            entry.filePath = "/Bench/" + entry.id.mName;
            entries.push_back(entry);
        }
        mRoot = std::make_unique<SmartComponent>("root");
        mRoot->setBounds(0, 0, 900, 540);
        mToolbar = new BrowserToolbarPreset("PresetToolbar", mManager, "vxp", false, 0);
        mRoot->addAndMakeVisible(mToolbar);
        mRoot->AddChildWithRelativeBounds(mToolbar);
        // The buttons carry the toolbar's own name constants and are added before
        // UpdateAfterChildrenLoading, so they are in place when it runs.
        for (const char* name : {BrowserToolbarPreset::kPreviousButtonName, BrowserToolbarPreset::kPresetButtonName,
                                 BrowserToolbarPreset::kNextButtonName, BrowserToolbarPreset::kSettingsButtonName})
        {
            auto* button = new Button(name, false);
            mToolbar->addAndMakeVisible(button);
            mToolbar->AddChildWithRelativeBounds(button);
        }
        mToolbar->UpdateAfterChildrenLoading();
    }
    ~SToolbarBench()
    {
        // The components go before the controller, because the toolbar holds the manager and the
        // manager points to the controller. The folder goes last, when the controller no longer
        // uses the database in it.
        mRoot.reset();
        mController.reset();
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }
    // Back to the first result before a burst.
    void Rewind()
    {
        // Id, path and index describe one selection, so all three are set together; changing one
        // alone would leave the model pointing at two presets.
        PresetBrowserModel& model = mController->GetModel();
        model.mCurrentPresetId = model.mEntries[0].id;
        model.mCurrentPresetPath = model.mEntries[0].filePath;
        model.mSelectedIndex = 0;
    }

    // Declared first, so JUCE is started before any component is made and shut down after the last
    // one is gone.
    juce::ScopedJuceInitialiser_GUI mGui;
    std::filesystem::path mFolder;
    ToolbarBenchManager mManager;
    std::unique_ptr<CountingController> mController;
    std::unique_ptr<SmartComponent> mRoot;
    BrowserToolbarPreset* mToolbar = nullptr;
};

void BM_NextBurstAndOneReload(benchmark::State& state)
{
    SToolbarBench bench;
    double ours = 0.0;
    double byHand = 0.0;
    long rounds = 0;
    long loads = 0;
    for (auto _ : state)
    {
        bench.Rewind();
        const long before = bench.mController->mLoads;
        // The whole burst is timed as one call. The timer callback is called directly, since no
        // message loop runs here to fire it.
        ours += BenchSupport::NanosecondsPerCall(1, [&] {
            for (int press = 0; press < kToolbarPresses; ++press)
                bench.mToolbar->GetNext(1.0);
            bench.mToolbar->timerCallback(BrowserToolbarPreset::kReloadTimer);
        });
        // The difference is taken before the part by hand, whose own load goes through the same
        // counter and would otherwise be added.
        loads += bench.mController->mLoads - before;
        bench.Rewind();
        byHand += BenchSupport::NanosecondsPerCall(1, [&] {
            for (int press = 0; press < kToolbarPresses; ++press)
                benchmark::DoNotOptimize(bench.mController->SelectNextPreset());
            bench.mController->LoadPresetFile(0, bench.mController->GetModel().mCurrentPresetPath, true);
        });
        ++rounds;
    }
    state.counters["burst_us"] = ours / 1000.0 / static_cast<double>(rounds);
    state.counters["by_hand_us"] = byHand / 1000.0 / static_cast<double>(rounds);
    // Both sums cover the same number of rounds, so the ratio needs no division by it. The times
    // above go from nanoseconds to microseconds per burst.
    state.counters["ratio"] = ours / byHand;
    state.counters["loads_per_burst"] = static_cast<double>(loads) / static_cast<double>(rounds);
}
BENCHMARK(BM_NextBurstAndOneReload)->Unit(benchmark::kMicrosecond);

void BM_LoadedNotification(benchmark::State& state)
{
    SToolbarBench bench;
    // At 38 characters the name doesn't fit a string's inline buffer, so each copy of it shows up
    // in the allocation count.
    bench.mManager.EditedPreset().mPreset.mId.mName = "A preset name long enough for the heap";
    // No-op slots on the five signals a load emits.
    DeclarativeUI::Slots sink;
    int calls = 0;
    for (const char* signal : {"StopLoadPreset", "LoadPreset", "LoadAnyPreset"})
    {
        sink.RegisterSlot(std::string(signal) + "_sink", DeclarativeUI::e_void_void,
                          DeclarativeUI::SlotOf<DeclarativeUI::e_void_void>([&calls] { ++calls; }));
        DeclarativeUI::SignalConnector(bench.mToolbar, &sink).Connect(signal, std::string(signal) + "_sink");
    }
    // These two signals carry an argument, so each needs a slot of its own type and can't join the
    // loop above.
    sink.RegisterSlot("int_sink", DeclarativeUI::e_void_int,
                      DeclarativeUI::SlotOf<DeclarativeUI::e_void_int>([&calls](int) { ++calls; }));
    DeclarativeUI::SignalConnector(bench.mToolbar, &sink).Connect("LoadPresetFromPlaylist", "int_sink");
    sink.RegisterSlot("string_sink", DeclarativeUI::e_void_string,
                      DeclarativeUI::SlotOf<DeclarativeUI::e_void_string>([&calls](const std::string&) { ++calls; }));
    DeclarativeUI::SignalConnector(bench.mToolbar, &sink).Connect("ChangeCurrentPresetName", "string_sink");

    juce::TextButton plain;
    // Five functions stand against the five connected signals, three without an argument, one with
    // an int and one with a string.
    std::vector<std::function<void()>> functions(5, [&calls] { ++calls; });
    const std::string name = bench.mManager.GetEditedPreset().mPreset.mId.mName;
    double ours = 0.0;
    double byHand = 0.0;
    long rounds = 0;
    uint64_t ourAllocations = 0;
    for (auto _ : state)
    {
        const BenchSupport::AllocationScope allocations;
        ours += BenchSupport::NanosecondsPerCall(kToolbarCallsPerRound, [&] { bench.mToolbar->OnEditedPresetChanged(); });
        // Read before the part by hand starts, so the allocations of the plain button are not
        // counted.
        ourAllocations += allocations.Elapsed().mCount;
        byHand += BenchSupport::NanosecondsPerCall(kToolbarCallsPerRound, [&] {
            plain.setButtonText(juce::String(name));
            for (const auto& function : functions)
                function();
        });
        ++rounds;
    }
    benchmark::DoNotOptimize(calls);
    // Allocations are summed over all calls, so 6000 in 3 rounds give 6000 / 3000 = 2 per call.
    // The times are already per call in each round and are divided by the rounds alone.
    const double total = static_cast<double>(rounds) * kToolbarCallsPerRound;
    state.counters["allocs_per_call"] = static_cast<double>(ourAllocations) / total;
    state.counters["notification_ns"] = ours / static_cast<double>(rounds);
    state.counters["by_hand_ns"] = byHand / static_cast<double>(rounds);
    state.counters["ratio"] = ours / byHand;
}
BENCHMARK(BM_LoadedNotification)->Unit(benchmark::kMicrosecond);
} // namespace
