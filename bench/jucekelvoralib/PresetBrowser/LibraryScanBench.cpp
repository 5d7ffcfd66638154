// The library scan's costs on 10 000 generated presets (50 packs of 200, three tags and two
// characteristics each): the first scan against reading the same files' identities alone,
// with its statements and commits counted; a rescan of the unchanged library with the files
// it opened; the destructor's wait during a scan; and the message thread's time in a write
// while the task writes.

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Records/PresetArchive.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"

#include "basictools/Log.h"

#include "BenchStatementCounter.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using namespace JuceKelvoraLib;

constexpr int kPacks = 50;
constexpr int kPerPack = 200;

class CountingReader : public PresetFileReader
{
public:
    bool ReadPresetId(const std::string& path, PresetDataId& id) override
    {
        const int count = ++mReads;
        if (mOnRead)
            mOnRead(count);
        return PresetFileReader::ReadPresetId(path, id);
    }
    std::atomic<int> mReads{0};
    std::function<void(int)> mOnRead;
};

using BenchSupport::StatementCounter;

// The generated library, made once per run in a temporary folder.
struct SLibrary
{
    SLibrary()
    {
        juce::MessageManager::getInstance();
        mRoot = (fs::temp_directory_path() / ("vexo-scan-bench-" + std::to_string(::getpid()))).string();
        fs::remove_all(mRoot);
        const std::string own = mRoot + "/" + GetInstrumentFullName(kThisInstrumentId);
        for (int pack = 0; pack < kPacks; ++pack)
        {
            const std::string folder = own + "/Factory/Pack " + std::to_string(pack);
            fs::create_directories(folder);
            for (int i = 0; i < kPerPack; ++i)
            {
                PresetData preset;
                preset.mId.mName = "Preset " + std::to_string(pack * kPerPack + i);
                preset.mId.mPack = "Pack " + std::to_string(pack);
                preset.mId.mFactory = true;
                preset.mId.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
                preset.mId.mType = "Bass";
                preset.mId.mSubtype = "Sub Bass";
                preset.mId.mSoundDesigner = "Designer " + std::to_string(i % 7);
                preset.mId.mTags = {"Tag " + std::to_string(i % 5), "Tag " + std::to_string(5 + i % 3), "Common"};
                preset.mId.mCharacteristics = {{"Styles", {"Style " + std::to_string(i % 4)}},
                                               {"Genres", {"Genre " + std::to_string(i % 6)}}};
                const std::string path = folder + "/" + preset.mId.mName;
                std::ofstream file(path, std::ios::binary);
                SavePresetDataToStream(file, preset);
                mFiles.push_back(path);
            }
        }
    }
    ~SLibrary() { fs::remove_all(mRoot); }

    std::string Database() const { return mRoot + "/db.db3"; }
    void RemoveDatabase() const
    {
        for (const char* suffix : {"", "-wal", "-shm"})
            fs::remove(Database() + suffix);
    }
    std::unique_ptr<PresetBrowserController> Make(std::shared_ptr<CountingReader> reader) const
    {
        SBrowserControllerOptions options;
        options.mReader = std::move(reader);
        options.mSharedDataFolder = mRoot + "/shared";
        options.mUserDataFolder = mRoot + "/data/Vexo V";
        return std::make_unique<PresetBrowserController>(
            Database(), nullptr, std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)}, options);
    }

    std::string mRoot;
    std::vector<std::string> mFiles;
};

SLibrary& Library()
{
    static SLibrary library;
    return library;
}

void ReadEveryIdentity(const SLibrary& library)
{
    for (const std::string& path : library.mFiles)
    {
        PresetDataId id;
        benchmark::DoNotOptimize(ReadPresetId(path, id));
    }
}

double Milliseconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The load of this shared machine changes between two benchmarks: each iteration of the scans
// also reads every identity alone just before (not timed), and "reads_ratio" is the scans'
// time over those reads' time, both of the same moments.
struct SRatioToReads
{
    double mReads = 0.0;
    double mMeasured = 0.0;
    void ReadAlone(const SLibrary& library)
    {
        const auto start = std::chrono::steady_clock::now();
        ReadEveryIdentity(library);
        mReads += Milliseconds(start);
    }
    double Ratio() const { return mReads > 0.0 ? mMeasured / mReads : 0.0; }
};

void BM_ReadIdentitiesAlone(benchmark::State& state)
{
    SLibrary& library = Library();
    for (auto _ : state)
        ReadEveryIdentity(library);
    state.counters["files"] = static_cast<double>(library.mFiles.size());
}
BENCHMARK(BM_ReadIdentitiesAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

// With argument 0 the browser's first lists are left for later: the scan alone.
void BM_FirstScan(benchmark::State& state)
{
    SLibrary& library = Library();
    const bool lists = state.range(0) != 0;
    SRatioToReads ratio;
    for (auto _ : state)
    {
        state.PauseTiming();
        library.RemoveDatabase();
        auto controller = library.Make(std::make_shared<CountingReader>());
        if (!lists)
            controller->DeferInitialLists();
        ratio.ReadAlone(library);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        controller->Initialize(true, false, false);
        ratio.mMeasured += Milliseconds(start);
    }
    state.counters["reads_ratio"] = ratio.Ratio();
    // One more, with the statements counted (logging costs time, so it is not timed).
    library.RemoveDatabase();
    static StatementCounter counter;
    counter.mStatements = 0;
    counter.mCommits = 0;
    const std::string conf = library.mRoot + "/log.conf";
    std::ofstream(conf) << "LogInRelease 1\ndatabase notice\n";
    CLog& log = *CSingleton<CLog>::Instance();
    log.Configure(conf, false, true);
    log.SetOutput(&counter);
    library.Make(std::make_shared<CountingReader>())->Initialize(true, false, false);
    // Quiet again for the benchmarks that follow.
    std::ofstream(conf) << "LogInRelease 1\ndatabase error\n";
    log.Configure(conf, false, true);
    state.counters["statements"] = static_cast<double>(counter.mStatements.load());
    state.counters["commits"] = static_cast<double>(counter.mCommits.load());
}
BENCHMARK(BM_FirstScan)->Unit(benchmark::kMillisecond)->Iterations(3)->ArgName("lists")->Arg(1)->Arg(0);

// The start of an instance over an unchanged library; with argument 0 the browser's first
// lists (the filter panels, measured in FilterQueryBench) are left for later, and the
// update alone is measured.
void BM_RescanUnchanged(benchmark::State& state)
{
    SLibrary& library = Library();
    library.RemoveDatabase();
    library.Make(std::make_shared<CountingReader>())->Initialize(true, false, false);
    const bool lists = state.range(0) != 0;
    int opened = 0;
    SRatioToReads ratio;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto reader = std::make_shared<CountingReader>();
        auto controller = library.Make(reader);
        if (!lists)
            controller->DeferInitialLists();
        ratio.ReadAlone(library);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        controller->Initialize(true, false, false);
        ratio.mMeasured += Milliseconds(start);
        opened += reader->mReads;
    }
    state.counters["files_opened"] = opened;
    state.counters["reads_ratio"] = ratio.Ratio();
    // One more start without its lists, with its statements counted (the opening of the
    // database included).
    static StatementCounter counter;
    counter.mStatements = 0;
    const std::string conf = library.mRoot + "/log.conf";
    std::ofstream(conf) << "LogInRelease 1\ndatabase notice\n";
    CLog& log = *CSingleton<CLog>::Instance();
    log.Configure(conf, false, true);
    log.SetOutput(&counter);
    {
        auto controller = library.Make(std::make_shared<CountingReader>());
        controller->DeferInitialLists();
        controller->Initialize(true, false, false);
    }
    std::ofstream(conf) << "LogInRelease 1\ndatabase error\n";
    log.Configure(conf, false, true);
    state.counters["statements"] = static_cast<double>(counter.mStatements.load());
}
BENCHMARK(BM_RescanUnchanged)->Unit(benchmark::kMillisecond)->Iterations(5)->ArgName("lists")->Arg(1)->Arg(0);

// From the destructor's call to its return, while a first scan is half-way through the walk.
void BM_DestructorDuringScan(benchmark::State& state)
{
    SLibrary& library = Library();
    double worst = 0.0;
    for (auto _ : state)
    {
        library.RemoveDatabase();
        auto reader = std::make_shared<CountingReader>();
        std::promise<void> halfway;
        reader->mOnRead = [&halfway](int count) {
            if (count == kPacks * kPerPack / 2)
                halfway.set_value();
        };
        auto controller = library.Make(reader);
        controller->Initialize(true, true, false);
        halfway.get_future().wait();
        const auto start = std::chrono::steady_clock::now();
        controller.reset();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(ms / 1000.0);
        worst = std::max(worst, ms);
    }
    state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_DestructorDuringScan)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// One favourite written on the message thread's connection, in its own transaction, every
// 2 ms from the moment the task has read every file (and writes its batches) on.
void BM_MessageThreadWriteDuringScan(benchmark::State& state)
{
    SLibrary& library = Library();
    library.RemoveDatabase();
    auto seed = library.Make(std::make_shared<CountingReader>());
    // A few rows to write to, then a first scan in the background.
    for (int i = 0; i < 50; ++i)
    {
        PresetDataId id;
        id.mName = "Row " + std::to_string(i);
        id.mPack = "Rows";
        id.mInstrumentIndex = 51;
        seed->AddOrUpdatePresetRow(seed->GetModel().mDatabase, id, library.mRoot + "/row" + std::to_string(i), 1, true);
    }
    seed.reset();
    // The writes start once the task has read every file: from then on it writes.
    auto reader = std::make_shared<CountingReader>();
    std::promise<void> allRead;
    reader->mOnRead = [&allRead](int count) {
        if (count == kPacks * kPerPack)
            allRead.set_value();
    };
    auto controller = library.Make(reader);
    controller->Initialize(true, true, false);
    allRead.get_future().wait();
    Database& db = controller->GetModel().mDatabase;
    double worst = 0.0;
    int64_t key = 1;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        {
            Database::Transaction transaction(db);
            db.executeValues("UPDATE Preset_Id SET favorite = 1 - favorite WHERE key_id = ?", {key}, nullptr, nullptr);
            transaction.Commit();
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(ms / 1000.0);
        worst = std::max(worst, ms);
        key = key % 50 + 1;
        // A user's clicks, not a flood: the scan writes between them.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    state.counters["worst_ms"] = worst;
    // Whether the scan still ran when the last write ended (0: the writes met all its batches).
    state.counters["scan_running_at_end"] = controller->UpdateTask().WaitForUpdateTask(std::chrono::milliseconds(0)) ? 0 : 1;
}
BENCHMARK(BM_MessageThreadWriteDuringScan)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
} // namespace
