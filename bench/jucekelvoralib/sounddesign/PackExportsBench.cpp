// What the Export tab's two long exports cost: the in-app pack of 200 presets with 200 MB of
// samples (seconds, MB/s, the zip's share, the peak memory in a child) against copying the same
// files with std::filesystem::copy_file and zipping the same folder with Poco by hand; and the
// pack table over 500 presets against reading the same files alone.

#include "jucekelvoralib/src/sounddesign/PackExports.h"

#include "../../BenchCallTiming.h"
#include "tests/support/PeakMemory.h"

#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserTexts.h"

#include <Poco/Path.h>
#include <Poco/Zip/Compress.h>

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace PackExportsBench
{
using namespace JuceKelvoraLib;
using namespace JuceKelvoraLib::SoundDesignManager;
namespace fs = std::filesystem;
using BenchSupport::Median;

constexpr int kInAppPresets = 200;
// Decimal megabytes: 200 presets with one sample each make exactly 200 MB, the figure behind
// mb_per_s.
constexpr size_t kSampleBytes = 1'000'000;
constexpr int kTablePresets = 500;

class ExportBrowser : public PresetBrowserController
{
public:
    using PresetBrowserController::PresetBrowserController;
    // Background tasks end here, before the base destructor starts to take the browser apart.
    ~ExportBrowser() override { StopBackgroundTasks(); }
};

// The preferences and the samples each preset names, as the plug-in's manager answers them.
class ExportManager : public IPresetManager
{
public:
    // Answers just the export folder key. For any other key it returns false and leaves value
    // untouched.
    bool GetPreferenceString(const std::string& key, std::string& value) override
    {
        if (key != kPrefSoundDesignExportFolderPath)
            return false;
        value = mFolder;
        return true;
    }
    // Looks the sample up by preset name alone, which works because names are unique within the
    // library. A preset without an entry adds nothing; with sampleBytes 0 that is the case for all
    // of them.
    void ExportPresetFiles(PresetData& preset, std::vector<FileToExport>& files, bool) override
    {
        const auto found = mSamples.find(preset.mId.mName);
        if (found != mSamples.end())
            files.push_back({found->second, "", ""});
    }
    std::string GetUserSamplesFolder() const override { return mSamplesFolder; }

    std::string mFolder;
    std::string mSamplesFolder;
    // From preset name to the full path of its sample, filled while the library is written.
    std::map<std::string, std::string> mSamples;
};

double SecondsSince(const std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A pack "Big" of user presets scanned into a fresh database, each with one sample of its own
// (random bytes: what a recording compresses to) when sampleBytes is not 0.
struct SExportLibrary
{
    // Order matters: the folders and files come first, then the browser that scans them, then the
    // mode that works through the manager, and last the pack selection, which needs the browser in
    // place.
    SExportLibrary(const std::string& name, int presets, size_t sampleBytes)
    {
        juce::MessageManager::getInstance();
        mRoot = (fs::temp_directory_path() / ("vexo-" + name + "-bench-" + std::to_string(::getpid()))).string();
        fs::remove_all(mRoot);
        const std::string user = mRoot + "/" + GetInstrumentFullName(kThisInstrumentId) + "/User/Big/";
        fs::create_directories(user);
        for (const char* folder : {"/shared", "/data", "/export", "/samples"})
            fs::create_directories(mRoot + folder);
        mManager.mFolder = mRoot + "/export";
        mManager.mSamplesFolder = mRoot + "/samples";
        // The fixed seed gives the same bytes in every run, so zip times stay comparable. One
        // generator runs on through all samples, so no two hold the same sequence.
        std::mt19937 random(7);
        // One buffer, overwritten for each sample, so the set-up holds a single megabyte and not
        // the whole 200.
        std::string bytes(sampleBytes, '\0');
        for (int i = 0; i < presets; ++i)
        {
            PresetData preset;
            preset.mId.mName = "Preset " + std::to_string(i);
            preset.mId.mPack = "Big";
            preset.mId.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
            preset.mId.mType = "Bass";
            preset.mId.mSoundDesigner = "Vexo Factory";
            preset.mId.mCharacteristics = {{"Characteristics", {"Analog"}}};
            const std::string path = user + preset.mId.mName;
            WritePresetFile(path, preset);
            mPaths.push_back(path);
            // Without samples the preset file and its path are already recorded, and the rest of
            // the loop body has nothing to do.
            if (sampleBytes == 0)
                continue;
            for (char& byte : bytes)
                byte = static_cast<char>(random());
            const std::string sample = mManager.mSamplesFolder + "/sample" + std::to_string(i) + ".wav";
            // The stream is a temporary, so the file is flushed and closed at the end of this
            // statement, before its path is handed on.
            std::ofstream(sample, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            mManager.mSamples[preset.mId.mName] = sample;
            mSamples.push_back(sample);
        }
        SBrowserControllerOptions options;
        options.mSharedDataFolder = mRoot + "/shared";
        options.mUserDataFolder = mRoot + "/data";
        auto browser = std::make_unique<ExportBrowser>(
            mRoot + "/db.db3", &mManager, std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)}, options);
        browser->Initialize(true, false, false);
        mManager.SetPresetBrowserController(std::move(browser));
        SModeControllerOptions modeOptions;
        // The calls are stored and not run. Export waits for one to arrive and then completes the
        // task directly.
        modeOptions.mPost = [this](std::function<void()> call) { mPosted.push_back(std::move(call)); };
        mMode = std::make_unique<SoundDesignerModeController>(mManager, std::move(modeOptions));
        // Selects the pack that holds all the presets, so an export takes the whole library.
        BrowserControllerOf(mManager).Categories().SetSelectedPacks(std::vector<std::string>{"Big"});
    }
    ~SExportLibrary()
    {
        // The mode uses the manager and the browser reads the folder, so they are released in that
        // order before the folder is deleted.
        mMode.reset();
        mManager.SetPresetBrowserController(nullptr);
        fs::remove_all(mRoot);
    }

    // The export as a click takes it, to its commit; the message loop runs for its locked
    // steps. Its seconds on the worker, and those of the zip step.
    double Export(EPackExport which, double* zipSeconds = nullptr)
    {
        SExportInputs inputs = TakeExportInputs(*mMode, which, std::time(nullptr));
        SoundDesignerModeController::Job job = MakePackExport(*mMode, which, std::move(inputs));
        double elapsed = 0;
        std::chrono::steady_clock::time_point zipStart;
        bool zipping = false;
        const auto start = std::chrono::steady_clock::now();
        // The wrapper stops the clock on the worker as soon as the job returns, so delays in the
        // polling loop do not enter elapsed. It captures locals by reference, which holds because
        // Export does not return before the task is finished.
        mMode->RunJob([&](SJob& handle) {
            job(handle);
            elapsed = SecondsSince(start);
        });
        while (mMode->GetTaskState() != SoundDesignerModeController::kTaskFinished)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
            // rfind with position 0 tests for a prefix without searching the rest of the text. The
            // zipping flag keeps the first sighting, so later progress texts do not restart the
            // clock.
            if (!zipping && mMode->GetStatus().mText.rfind("Compressing", 0) == 0)
            {
                zipping = true;
                zipStart = std::chrono::steady_clock::now();
            }
        }
        if (zipSeconds != nullptr)
            *zipSeconds = zipping ? SecondsSince(zipStart) : 0;
        while (mPosted.empty())
            juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
        mMode->CompleteFinishedTask();
        // Emptied so that the next export waits for its own posted call and not for a leftover.
        mPosted.clear();
        return elapsed;
    }

    std::string mRoot;
    std::vector<std::string> mPaths;
    std::vector<std::string> mSamples;
    ExportManager mManager;
    std::unique_ptr<SoundDesignerModeController> mMode;
    std::vector<std::function<void()>> mPosted;
};

void BM_InAppExport200PresetsWith200MB(benchmark::State& state)
{
    static SExportLibrary library("inapp", kInAppPresets, kSampleBytes);
    const double megabytes = static_cast<double>(kInAppPresets) * static_cast<double>(kSampleBytes) / 1e6;
    std::vector<double> exports;
    std::vector<double> zips;
    std::vector<double> byHand;
    for (auto _ : state)
    {
        // A fresh in-app folder each time: nothing kept from the previous export.
        fs::remove_all(library.mManager.mFolder);
        // Clearing the folder happens outside both measurements, since Export and the copy by hand
        // start clocks of their own.
        fs::create_directories(library.mManager.mFolder);
        double zip = 0;
        exports.push_back(library.Export(EPackExport::kInApp, &zip));
        zips.push_back(zip);

        // The same copies and the same zip by hand.
        const std::string hand = library.mRoot + "/hand";
        // copy_file throws when its target exists, so the previous round's copies have to go
        // first. The removal precedes the clock and is not charged to the work by hand.
        fs::remove_all(hand);
        const auto start = std::chrono::steady_clock::now();
        fs::create_directories(hand + "/in/presets");
        fs::create_directories(hand + "/in/samples");
        for (const std::string& path : library.mPaths)
            fs::copy_file(path, hand + "/in/presets/" + fs::path(path).filename().string());
        for (const std::string& path : library.mSamples)
            fs::copy_file(path, hand + "/in/samples/" + fs::path(path).filename().string());
        std::ofstream out(hand + "/in.zip", std::ios::binary);
        // The first flag says that the output can seek, which a file stream can, so sizes may be
        // written back into the entry headers; the second leaves Zip64 unforced.
        Poco::Zip::Compress compress(out, true, false);
        // makeDirectory marks "in" as a folder and not as a file name. The final true leaves that
        // root out of the entry names, so they begin with presets/ and samples/.
        compress.addRecursive(Poco::Path(hand + "/in").makeDirectory(), Poco::Zip::ZipCommon::CM_DEFLATE,
                              Poco::Zip::ZipCommon::CL_MAXIMUM, true);
        // Writes the central directory, without which the archive could not be opened as a zip. It
        // belongs to the work and stays inside the timing.
        compress.close();
        byHand.push_back(SecondsSince(start));
    }
    fs::remove_all(library.mManager.mFolder);
    fs::create_directories(library.mManager.mFolder);
    // The peak is taken from one more export into an empty folder, run in a child, so the memory
    // used by the rounds above does not hide its growth.
    const CoreTest::SChildRun child = CoreTest::RunInChild([&] {
        library.Export(EPackExport::kInApp);
        return 0;
    });
    const double seconds = Median(exports);
    const double hand = Median(byHand);
    state.counters["export_s"] = seconds;
    // Only the sample bytes are counted, not the small preset files: an export of 8 s gives 25
    // MB/s.
    state.counters["mb_per_s"] = seconds > 0 ? megabytes / seconds : 0;
    state.counters["zip_share"] = seconds > 0 ? Median(zips) / seconds : 0;
    state.counters["by_hand_s"] = hand;
    state.counters["ratio"] = hand > 0 ? seconds / hand : 0;
    // -1 marks a child that did not exit normally, which a plain 0 would disguise as no growth.
    state.counters["peak_growth_mb"] = child.mExited ? static_cast<double>(child.mGrowthBytes) / 1e6 : -1;
    state.counters["status_ok"] = library.mMode->GetStatus().mKind == SoundDesignerModeController::kStatusSuccess;
}
BENCHMARK(BM_InAppExport200PresetsWith200MB)->Unit(benchmark::kSecond)->Iterations(2);

void BM_PackTable500(benchmark::State& state)
{
    // Zero sample bytes: the manager names no samples, so the cost is that of the presets alone.
    static SExportLibrary library("table", kTablePresets, 0);
    std::vector<double> tables;
    std::vector<double> readsAlone;
    for (auto _ : state)
    {
        tables.push_back(library.Export(EPackExport::kTable));
        const auto start = std::chrono::steady_clock::now();
        for (const std::string& path : library.mPaths)
        {
            PresetData preset;
            // The same files with a fresh PresetData each, read one after the other on this
            // thread. It is the floor against which the table's extra work is judged.
            ReadPresetFile(path, preset, false, false, true);
            benchmark::DoNotOptimize(preset);
        }
        readsAlone.push_back(SecondsSince(start));
    }
    const double table = Median(tables);
    const double read = Median(readsAlone);
    // Seconds for the whole table to milliseconds per preset: 0.25 s over 500 presets is 0.5 ms.
    state.counters["table_ms_per_preset"] = table * 1e3 / kTablePresets;
    state.counters["read_alone_ms_per_preset"] = read * 1e3 / kTablePresets;
    state.counters["ratio"] = read > 0 ? table / read : 0;
}
BENCHMARK(BM_PackTable500)->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace PackExportsBench
