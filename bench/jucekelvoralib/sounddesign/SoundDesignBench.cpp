// What the sound-design mode costs the message thread and memory: the snapshot of a pack of
// 500 presets that a task takes at the click (its block of the message thread and its
// statements per preset), against the same browser calls made by hand; and one check result
// with its copy of a preset of 2 000 parameters, against copying the record by hand.

#include "jucekelvoralib/src/sounddesign/PresetCheckResults.h"
#include "jucekelvoralib/src/sounddesign/SoundDesignerModeController.h"

#include "../../BenchCallTiming.h"
#include "../../wrapperlib/BenchAllocationCounter.h"
#include "../PresetBrowser/BenchStatementCounter.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#include "basictools/Log.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
using namespace JuceKelvoraLib;
using namespace JuceKelvoraLib::SoundDesignManager;
namespace fs = std::filesystem;
using BenchSupport::Median;

constexpr int kPackPresets = 500;
constexpr int kParameters = 2000;

class QuietBrowser : public PresetBrowserController
{
public:
    using PresetBrowserController::PresetBrowserController;
    ~QuietBrowser() override { StopBackgroundTasks(); }
};

class BenchManager : public IPresetManager
{
};

// A pack "Big" of kPackPresets user presets and a pack "Small" of one, scanned into a fresh
// database under the manager, with the mode controller on it.
struct SPackLibrary
{
    SPackLibrary()
    {
        juce::MessageManager::getInstance();
        mRoot = (fs::temp_directory_path() / ("vexo-sounddesign-bench-" + std::to_string(::getpid()))).string();
        fs::remove_all(mRoot);
        const std::string own = mRoot + "/" + GetInstrumentFullName(kThisInstrumentId) + "/User/";
        fs::create_directories(own + "Big");
        fs::create_directories(own + "Small");
        fs::create_directories(mRoot + "/shared");
        fs::create_directories(mRoot + "/data");
        PresetData preset;
        preset.mId.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
        preset.mId.mType = "Pad";
        for (int i = 0; i < kPackPresets; ++i)
        {
            preset.mId.mPack = "Big";
            preset.mId.mName = "Preset " + std::to_string(i);
            WritePresetFile(own + "Big/" + preset.mId.mName, preset);
        }
        preset.mId.mPack = "Small";
        preset.mId.mName = "Alone";
        WritePresetFile(own + "Small/Alone", preset);
        SBrowserControllerOptions options;
        options.mSharedDataFolder = mRoot + "/shared";
        options.mUserDataFolder = mRoot + "/data";
        auto browser = std::make_unique<QuietBrowser>(
            mRoot + "/db.db3", &mManager, std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)}, options);
        browser->Initialize(true, false, false);
        mBrowser = browser.get();
        mManager.SetPresetBrowserController(std::move(browser));
        mMode = std::make_unique<SoundDesignerModeController>(mManager);
        mBrowser->Categories().SetSelectedPacks(std::vector<std::string>{"Big"});
    }
    ~SPackLibrary()
    {
        mMode.reset();
        mManager.SetPresetBrowserController(nullptr);
        fs::remove_all(mRoot);
    }

    // The statements the call runs (the database's "[execute]" lines).
    template <class Call>
    long CountStatements(Call&& call)
    {
        return BenchSupport::CountStatements(mRoot + "/statements-log.conf", call);
    }

    std::string mRoot;
    BenchManager mManager;
    QuietBrowser* mBrowser = nullptr;
    std::unique_ptr<SoundDesignerModeController> mMode;
};

double MillisecondsOf(const std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The snapshot of the 500-preset pack: its median and longest block of the message thread,
// against QueryPresetNames and 500 FindPresetFilePath by hand in the same run.
void BM_MakePackSnapshot500(benchmark::State& state)
{
    static SPackLibrary library;
    std::vector<double> snapshots;
    std::vector<double> byHand;
    size_t presets = 0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        const SPackSnapshot snapshot = library.mMode->MakePackSnapshot();
        snapshots.push_back(MillisecondsOf(start));
        presets = snapshot.mPaths.size();
        benchmark::DoNotOptimize(snapshot);

        start = std::chrono::steady_clock::now();
        const std::vector<PresetDataId> ids =
            library.mBrowser->QueryPresetNames(PresetBrowserController::kAllModes, "Big", 2, "", kThisInstrumentId);
        std::vector<std::string> paths;
        paths.reserve(ids.size());
        for (const PresetDataId& id : ids)
            paths.push_back(library.mBrowser->FindPresetFilePath(id, true));
        byHand.push_back(MillisecondsOf(start));
        benchmark::DoNotOptimize(paths);
    }
    const long statements = library.CountStatements([&] { library.mMode->MakePackSnapshot(); });
    const double median = Median(snapshots);
    const double hand = Median(byHand);
    state.counters["snapshot_ms"] = median;
    state.counters["longest_block_ms"] = *std::max_element(snapshots.begin(), snapshots.end());
    state.counters["by_hand_ms"] = hand;
    state.counters["ratio"] = hand > 0 ? median / hand : 0;
    state.counters["presets"] = static_cast<double>(presets);
    state.counters["statements_per_preset"] = presets > 0 ? static_cast<double>(statements) / presets : 0;
}
BENCHMARK(BM_MakePackSnapshot500)->Unit(benchmark::kMillisecond)->Iterations(30);

PresetData LargePreset()
{
    PresetData preset;
    preset.mId.mName = "Large";
    preset.mId.mPack = "Pack";
    preset.mId.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
    for (int i = 0; i < kParameters; ++i)
        preset.mValues["Part1_Parameter_" + std::to_string(i)] = static_cast<float>(i) / kParameters;
    return preset;
}

// One finding about a preset of 2 000 parameters: time and allocations per result, against
// copying the same record into a list by hand. Every finding carries its own copy.
void BM_AddResult2000Parameters(benchmark::State& state)
{
    constexpr int kResults = 100;
    const PresetData preset = LargePreset();
    PresetCheckResultContainer container(fs::temp_directory_path().string());
    std::vector<PresetData> copies;
    copies.reserve(kResults);
    std::vector<double> adds;
    std::vector<double> byHand;
    BenchSupport::SAllocationStats added;
    BenchSupport::SAllocationStats copied;
    for (auto _ : state)
    {
        container.Clear();
        copies.clear();
        container.mResults[14].reserve(kResults);
        // One result and one copy in turn, so that both sides meet the allocator in the same
        // state (whichever side ran first over the freed lists was the faster one).
        double addNs = 0;
        double copyNs = 0;
        BenchSupport::SAllocationStats addedNow;
        BenchSupport::SAllocationStats copiedNow;
        for (int i = 0; i < kResults; ++i)
        {
            BenchSupport::AllocationScope addScope;
            addNs += BenchSupport::NanosecondsPerCall(1, [&] { container.AddResult(14, "m", preset, 0); });
            const BenchSupport::SAllocationStats add = addScope.Elapsed();
            BenchSupport::AllocationScope copyScope;
            copyNs += BenchSupport::NanosecondsPerCall(1, [&] { copies.push_back(preset); });
            const BenchSupport::SAllocationStats copy = copyScope.Elapsed();
            addedNow.mCount += add.mCount;
            addedNow.mBytes += add.mBytes;
            copiedNow.mCount += copy.mCount;
            copiedNow.mBytes += copy.mBytes;
        }
        benchmark::DoNotOptimize(copies.data());
        adds.push_back(addNs / kResults);
        byHand.push_back(copyNs / kResults);
        added = addedNow;
        copied = copiedNow;
    }
    const double median = Median(adds);
    const double hand = Median(byHand);
    state.counters["add_result_ns"] = median;
    state.counters["copy_by_hand_ns"] = hand;
    state.counters["ratio"] = hand > 0 ? median / hand : 0;
    state.counters["bytes_per_result"] = static_cast<double>(added.mBytes) / kResults;
    state.counters["allocations_per_result"] = static_cast<double>(added.mCount) / kResults;
    state.counters["bytes_per_copy"] = static_cast<double>(copied.mBytes) / kResults;
    state.counters["allocations_per_copy"] = static_cast<double>(copied.mCount) / kResults;
}
BENCHMARK(BM_AddResult2000Parameters)->Unit(benchmark::kMillisecond)->Iterations(20);
} // namespace
