// What one bulk rewrite costs per preset (read, the locked save with its refilter of 2 000
// rows, the old file's removal) and the longest the message thread waits for it meanwhile,
// against writing the same files with WritePresetFile and one Refilter each by hand.

#include "jucekelvoralib/src/sounddesign/BulkOperations.h"

#include "../../BenchCallTiming.h"

#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace BulkRewriteBench
{
using namespace JuceKelvoraLib;
using namespace JuceKelvoraLib::SoundDesignManager;
namespace fs = std::filesystem;
using BenchSupport::Median;
using Clock = std::chrono::steady_clock;

constexpr int kRows = 2000;
// Both the bulk job and the loop by hand treat this many presets, and their times are divided by
// it to get a cost per preset.
constexpr int kRewritten = 20;

class BulkBrowser : public PresetBrowserController
{
public:
    using PresetBrowserController::PresetBrowserController;
    // Stops the background tasks before the base destructor begins, while the object they work on
    // is still complete.
    ~BulkBrowser() override { StopBackgroundTasks(); }
};

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// kRows user presets in packs of 100, all in the browser's result list (no pack selected).
struct SBulkLibrary
{
    SBulkLibrary()
    {
        // Creates JUCE's message manager if there is none yet, which makes the creating thread the
        // message thread. Run must be called on that thread, since it turns the dispatch loop.
        juce::MessageManager::getInstance();
        // The process id keeps concurrent runs apart; the removal below clears leftovers of an
        // earlier process that had the same id.
        mRoot = (fs::temp_directory_path() / ("vexo-bulk-bench-" + std::to_string(::getpid()))).string();
        fs::remove_all(mRoot);
        for (const char* folder : {"/shared", "/data"})
            fs::create_directories(mRoot + folder);
        for (int i = 0; i < kRows; ++i)
        {
            PresetData preset;
            preset.mId.mName = "Preset " + std::to_string(i);
            // Integer division gives 20 packs: presets 0 to 99 go to Pack0, and 1999 goes to
            // Pack19.
            preset.mId.mPack = "Pack" + std::to_string(i / 100);
            preset.mId.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
            preset.mId.mType = "Bass";
            preset.mValues = {{"Cutoff", 0.5f}, {"Resonance", 0.1f}};
            const std::string folder =
                mRoot + "/" + GetInstrumentFullName(kThisInstrumentId) + "/User/" + preset.mId.mPack;
            fs::create_directories(folder);
            WritePresetFile(folder + "/" + preset.mId.mName, preset);
        }
        SBrowserControllerOptions options;
        options.mSharedDataFolder = mRoot + "/shared";
        options.mUserDataFolder = mRoot + "/data";
        auto browser = std::make_unique<BulkBrowser>(
            mRoot + "/db.db3", &mManager, std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)}, options);
        // Runs after all files are written, so that they are there to be scanned; the Refilter
        // below then fills the result list from which Inputs takes its rows.
        browser->Initialize(true, false, false);
        mManager.SetPresetBrowserController(std::move(browser));
        BrowserControllerOf(mManager).Refilter(true, true);
        SModeControllerOptions modeOptions;
        // Posted calls are only collected, never executed. Run treats a non-empty queue as the
        // signal that the job has reported its end, and completes the task itself.
        modeOptions.mPost = [this](std::function<void()> call) { mPosted.push_back(std::move(call)); };
        mMode = std::make_unique<SoundDesignerModeController>(mManager, std::move(modeOptions));
    }
    ~SBulkLibrary()
    {
        // The mode refers to the manager and goes first, then the browser with its database; only
        // then are the files underneath removed.
        mMode.reset();
        mManager.SetPresetBrowserController(nullptr);
        fs::remove_all(mRoot);
    }
    // The first kRewritten rows, as a click takes them.
    SBulkInputs Inputs()
    {
        SBulkInputs inputs = TakeBulkInputs(*mMode, false);
        // The min keeps resize from growing a shorter list, which would add empty paths for the
        // job to open.
        inputs.mSnapshot.mPaths.resize(std::min<size_t>(inputs.mSnapshot.mPaths.size(), kRewritten));
        return inputs;
    }
    // The job to its end with the message loop turning; its milliseconds and the longest turn.
    double Run(BulkJob job, double& longestTurnMs)
    {
        longestTurnMs = 0;
        const Clock::time_point start = Clock::now();
        mMode->RunJob(std::move(job));
        while (mMode->GetTaskState() != SoundDesignerModeController::kTaskFinished)
        {
            const Clock::time_point turn = Clock::now();
            juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
            longestTurnMs = std::max(longestTurnMs, MillisecondsSince(turn));
        }
        const double elapsed = MillisecondsSince(start);
        while (mPosted.empty())
            juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
        // Completes the task on this thread in place of the queued call, then empties the queue so
        // that the next Run waits for its own signal.
        mMode->CompleteFinishedTask();
        mPosted.clear();
        return elapsed;
    }

    std::string mRoot;
    IPresetManager mManager;
    std::unique_ptr<SoundDesignerModeController> mMode;
    std::vector<std::function<void()>> mPosted;
};

void BM_BulkRewritePerPresetOver2000Rows(benchmark::State& state)
{
    // Static, so the 2000 files and the database are set up once, before the timed loop.
    static SBulkLibrary library;
    std::vector<double> rewrites;
    std::vector<double> turns;
    std::vector<double> byHand;
    bool add = true;
    for (auto _ : state)
    {
        // A suffix added, then removed: every preset moves to a new file and the old one goes.
        double longest = 0;
        // Odd rounds add the suffix and even rounds remove it, so the six iterations hold three of
        // each.
        const double ms = library.Run(AddOrRemoveAffix(*library.mMode, library.Inputs(), " X", false, add), longest);
        add = !add;
        rewrites.push_back(ms / kRewritten);
        turns.push_back(longest);

        PresetBrowserController& browser = BrowserControllerOf(library.mManager);
        // Taken anew because the job has just moved files; paths listed before it may no longer
        // exist.
        const SBulkInputs listed = library.Inputs();
        const Clock::time_point start = Clock::now();
        for (const std::string& path : listed.mSnapshot.mPaths)
        {
            PresetData preset;
            // Each preset is read, written back to the same path and followed by a full Refilter,
            // so this side pays for 20 of them per round. It renames and deletes nothing.
            ReadPresetFile(path, preset, false, false, true);
            WritePresetFile(path, preset);
            browser.Refilter(true, true);
        }
        byHand.push_back(MillisecondsSince(start) / kRewritten);
    }
    const double rewrite = Median(rewrites);
    const double hand = Median(byHand);
    // The counters come from the clocks above. The benchmark's own time per iteration spans both
    // the job and the loop by hand, so it describes neither.
    state.counters["rewrite_ms_per_preset"] = rewrite;
    state.counters["longest_message_turn_ms"] = Median(turns);
    state.counters["by_hand_ms_per_preset"] = hand;
    // Above 1 the bulk job is the slower one: 6 ms against 4 ms gives 1.5. A zero divisor yields 0
    // instead of infinity.
    state.counters["ratio"] = hand > 0 ? rewrite / hand : 0;
    // Rows shown: a renamed preset may join another as its variation.
    state.counters["rows"] = static_cast<double>(BrowserControllerOf(library.mManager).GetModel().mEntries.size());
    // Reflects the status after the last job only; an earlier failure would not show here.
    state.counters["status_ok"] =
        library.mMode->GetStatus().mKind == SoundDesignerModeController::kStatusSuccess ? 1 : 0;
}
BENCHMARK(BM_BulkRewritePerPresetOver2000Rows)->Unit(benchmark::kMillisecond)->Iterations(6);
} // namespace BulkRewriteBench
