// What the validation run and one fix cost: the run over 500 presets of 2 000 parameters with
// three findings each (per preset, against reading the same files alone; its peak memory,
// every finding holding a copy of its record; the spell check's share with the system's
// English dictionary), and one fix's block of the message thread (save, delete, orphan rows,
// refilter of 2 000 rows) against writing the file and one refilter by hand.

#include "jucekelvoralib/src/sounddesign/PackValidation.h"
#include "jucekelvoralib/src/sounddesign/SpellChecker.h"

#include "../../BenchCallTiming.h"
#include "tests/support/PeakMemory.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace PackValidationBench
{
using namespace JuceKelvoraLib;
using namespace JuceKelvoraLib::SoundDesignManager;
namespace fs = std::filesystem;
using BenchSupport::Median;

constexpr int kRunPresets = 500;
constexpr int kRunParameters = 2000;
constexpr int kFixRows = 2000;

class RunBrowser : public PresetBrowserController
{
public:
    using PresetBrowserController::PresetBrowserController;
    ~RunBrowser() override { StopBackgroundTasks(); }
};

class RunManager : public IPresetManager
{
};

double MillisecondsSince(const std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// A user preset whose name has an underscore and that is a favourite (three findings: 4, 7,
// 8); otherwise it meets the conventions and the rules, and its comment is plain English.
PresetData RunPreset(const std::string& pack, int index, int parameters)
{
    PresetData preset;
    preset.mId.mName = "Preset_" + std::to_string(index);
    preset.mId.mPack = pack;
    preset.mId.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
    preset.mId.mType = "Bass";
    preset.mId.mSubtype = "Sub Bass";
    preset.mId.mSoundDesigner = "Vexo Factory";
    preset.mId.mFavorite = true;
    preset.mId.mComment = "A warm bass with a slow attack and a long release for quiet songs.";
    preset.mValues = {{"ModMatrixAmount_Src8_Dest5", 0.8f}, {"ModMatrixDest5", 0.3f}, {"FX1_ModuleType", 0.5f},
                      {"FX1_Bypass", 1.0f},  {"FX2_ModuleType", 0.5f}, {"FX2_Bypass", 1.0f},
                      {"Polyphony", 0.85f},  {"UnisonNb", 1.0f}};
    for (int i = 0; i < parameters; ++i)
        preset.mValues["Part1_Parameter_" + std::to_string(i)] = static_cast<float>(i) / parameters;
    return preset;
}

// A pack of presets scanned into a fresh database, with the mode controller on it; the posted
// completions are kept and run by the benchmark.
struct SLibrary
{
    SLibrary(const std::string& name, int presets, int parameters)
    {
        juce::MessageManager::getInstance();
        mRoot = (fs::temp_directory_path() / ("vexo-" + name + "-bench-" + std::to_string(::getpid()))).string();
        fs::remove_all(mRoot);
        mUser = mRoot + "/" + GetInstrumentFullName(kThisInstrumentId) + "/User/Big/";
        fs::create_directories(mUser);
        fs::create_directories(mRoot + "/shared");
        fs::create_directories(mRoot + "/data");
        for (int i = 0; i < presets; ++i)
        {
            PresetData preset = RunPreset("Big", i, parameters);
            const std::string path = mUser + preset.mId.mName;
            WritePresetFile(path, preset);
            mPaths.push_back(path);
        }
        SBrowserControllerOptions options;
        options.mSharedDataFolder = mRoot + "/shared";
        options.mUserDataFolder = mRoot + "/data";
        auto browser = std::make_unique<RunBrowser>(
            mRoot + "/db.db3", &mManager, std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)}, options);
        browser->Initialize(true, false, false);
        mBrowser = browser.get();
        mManager.SetPresetBrowserController(std::move(browser));
        SModeControllerOptions modeOptions;
        modeOptions.mPost = [this](std::function<void()> call) { mPosted.push_back(std::move(call)); };
        mMode = std::make_unique<SoundDesignerModeController>(mManager, std::move(modeOptions));
        mBrowser->Categories().SetSelectedPacks(std::vector<std::string>{"Big"});
    }
    ~SLibrary()
    {
        mMode.reset();
        mManager.SetPresetBrowserController(nullptr);
        fs::remove_all(mRoot);
    }

    // The run over the pack's snapshot, to its commit; its milliseconds on the worker.
    double Validate()
    {
        SPackSnapshot snapshot = mMode->MakePackSnapshot();
        const auto start = std::chrono::steady_clock::now();
        double elapsed = 0;
        SoundDesignerModeController::Job job = ValidatePack(*mMode, std::move(snapshot));
        mMode->RunJob([&](SJob& handle) {
            job(handle);
            elapsed = MillisecondsSince(start);
        });
        while (mMode->GetTaskState() != SoundDesignerModeController::kTaskFinished)
            std::this_thread::yield();
        // The worker posts after it sets the state.
        while (mPosted.empty())
            std::this_thread::yield();
        mMode->CompleteFinishedTask();
        mPosted.clear();
        return elapsed;
    }

    std::string mRoot;
    std::string mUser;
    std::vector<std::string> mPaths;
    RunManager mManager;
    RunBrowser* mBrowser = nullptr;
    std::unique_ptr<SoundDesignerModeController> mMode;
    std::vector<std::function<void()>> mPosted;
};

std::unique_ptr<ISpellChecker> SystemDictionary()
{
    const std::string system = "/usr/share/hunspell/";
    if (!fs::exists(system + "en_US.aff") || !fs::exists(system + "en_US.dic"))
        return nullptr;
    return std::make_unique<HunspellSpellChecker>(system + "en_US.aff", system + "en_US.dic", "");
}

void BM_ValidatePack500(benchmark::State& state)
{
    static SLibrary library("validate", kRunPresets, kRunParameters);
    std::vector<double> runs;
    std::vector<double> spellChecks;
    std::vector<double> readsAlone;
    size_t findings = 0;
    std::unique_ptr<ISpellChecker> checker = SystemDictionary();
    std::vector<PresetData> records(library.mPaths.size());
    for (size_t i = 0; i < records.size(); ++i)
        ReadPresetFile(library.mPaths[i], records[i], false, false, true);
    for (auto _ : state)
    {
        library.mMode->SetSpellChecker(SystemDictionary());
        runs.push_back(library.Validate());
        findings = 0;
        for (const auto* container : {&library.mMode->mErrors, &library.mMode->mWarnings})
            for (const auto& [kind, results] : container->mResults)
                findings += results.size();

        // The run's spell checks alone, over the same comments.
        if (checker != nullptr)
        {
            PresetCheckResultContainer warnings("");
            const auto spellStart = std::chrono::steady_clock::now();
            for (size_t i = 0; i < records.size(); ++i)
                CheckCommentSpelling(warnings, records[i], static_cast<int32_t>(i), *checker);
            spellChecks.push_back(MillisecondsSince(spellStart));
        }

        const auto start = std::chrono::steady_clock::now();
        for (const std::string& path : library.mPaths)
        {
            PresetData preset;
            ReadPresetFile(path, preset, false, false, true);
            benchmark::DoNotOptimize(preset);
        }
        readsAlone.push_back(MillisecondsSince(start));
    }
    // The peak of a run in a child, above what the child held when it began (the previous
    // run's results are dropped first).
    library.mMode->mErrors.Clear();
    library.mMode->mWarnings.Clear();
    const CoreTest::SChildRun child = CoreTest::RunInChild([&] {
        library.Validate();
        return 0;
    });
    const double run = Median(runs) / kRunPresets;
    const double read = Median(readsAlone) / kRunPresets;
    state.counters["run_ms_per_preset"] = run;
    state.counters["read_alone_ms_per_preset"] = read;
    state.counters["ratio"] = read > 0 ? run / read : 0;
    state.counters["spell_share"] = Median(runs) > 0 ? Median(spellChecks) / Median(runs) : 0;
    state.counters["findings"] = static_cast<double>(findings);
    state.counters["run_peak_growth_mb"] = child.mExited ? static_cast<double>(child.mGrowthBytes) / 1e6 : -1;
}
BENCHMARK(BM_ValidatePack500)->Unit(benchmark::kMillisecond)->Iterations(3);

// One kind-4 fix (a rename: the save, the old preset's deletion, the orphan rows, the
// refilter of 2 000 rows) on the message thread, against writing the renamed file and one
// refilter by hand.
void BM_FixPresetOf2000Rows(benchmark::State& state)
{
    static SLibrary library("fix", kFixRows, 0);
    std::vector<double> fixes;
    std::vector<double> byHand;
    int next = 0;
    for (auto _ : state)
    {
        const std::string path = library.mPaths[static_cast<size_t>(next)];
        PresetData record;
        ReadPresetFile(path, record, false, false, true);
        record.mId.mFactory = true;
        library.mMode->mErrors.AddResult(4, "m", record, next);
        PresetCheckResult finding = library.mMode->mErrors.mResults[4].back();
        // The factory move is part of every fix of a user preset: moved beforehand.
        finding.mSourcePath = path;
        auto start = std::chrono::steady_clock::now();
        library.mMode->FixPreset(finding, true);
        fixes.push_back(MillisecondsSince(start));

        PresetData copy = record;
        copy.mId.mName = "Hand " + std::to_string(next);
        start = std::chrono::steady_clock::now();
        WritePresetFile(library.mUser + copy.mId.mName, copy);
        library.mBrowser->Refilter(true, true);
        byHand.push_back(MillisecondsSince(start));
        ++next;
    }
    const double fix = Median(fixes);
    const double hand = Median(byHand);
    state.counters["fix_block_ms"] = fix;
    state.counters["longest_fix_ms"] = *std::max_element(fixes.begin(), fixes.end());
    state.counters["by_hand_ms"] = hand;
    state.counters["ratio"] = hand > 0 ? fix / hand : 0;
    state.counters["rows"] = static_cast<double>(library.mBrowser->GetModel().mEntries.size());
}
BENCHMARK(BM_FixPresetOf2000Rows)->Unit(benchmark::kMillisecond)->Iterations(20);
} // namespace PackValidationBench
