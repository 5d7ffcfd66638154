// The costs of two browsing operations on large result lists: the favourite flag of 50
// presets set while 10 000 results are shown (its refilters counted, against the bare UPDATE
// and file rewrites of the same presets in the same run), and a step of the result cursor
// over 10 000 entries of which 9 000 are skipped.

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "../../BenchCallTiming.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
using namespace JuceKelvoraLib;
namespace fs = std::filesystem;

// Two benchmarks drive a real browser controller over 10 000 results. The first fills a database
// once per process, with 50 real preset files, then times SetFavorite against a direct UPDATE and
// file rewrites of the same presets, taking the refilter count before and after. The second skips
// the database rows and puts entries straight into the model, since it only moves the pending
// index. Both leave their figures in the benchmark's counters, and both remove their temporary
// folder when their static object is destroyed at exit.
constexpr int kResults = 10000;
constexpr int kFavourites = 50;

// The real refilter, counted.
class CountingBrowser : public PresetBrowserController
{
public:
    using PresetBrowserController::PresetBrowserController;
    // Stops the tasks while the object is still a CountingBrowser. Once this body ends, a virtual
    // Refilter call would reach the base version and mRefilters would be gone.
    ~CountingBrowser() override { StopBackgroundTasks(); }
    void Refilter(bool rebuild, bool updateView) override
    {
        // Counts each call that arrives through the virtual function, including those the base
        // class makes itself, then forwards it with the same arguments so the real work is still
        // timed.
        ++mRefilters;
        PresetBrowserController::Refilter(rebuild, updateView);
    }
    // A plain long, so Refilter has to run on the thread that reads it. The benchmark takes
    // differences of it and never resets it.
    long mRefilters = 0;
};

// A view with nothing but the mandatory project panel: the results count as shown.
class ShownView : public IBrowserView
{
public:
    // Null for every name: this view has no filter panels to refresh, so their cost stays out of
    // the times.
    IFilterPanel* FindPanel(const std::string&, EChild) override { return nullptr; }
    // Every name gets the same member, so the pointer is valid for as long as the view lives.
    IProjectView* FindProjectView(const std::string&) override { return &mProject; }
    IProjectView mProject;
};

using BenchSupport::Median;

// kResults preset rows; the first kFavourites of them have real files.
struct SFavouriteLibrary
{
    // The order matters: message manager, folders, controller, rows, and only then the view and
    // the refilter that loads the rows into the model.
    SFavouriteLibrary()
    {
        // Creates the JUCE message manager if there is none yet. The controller uses JUCE timers,
        // which depend on it.
        juce::MessageManager::getInstance();
        mRoot = (fs::temp_directory_path() / ("vexo-browsing-bench-" + std::to_string(::getpid()))).string();
        // A folder left by an earlier process with the same id would bring its old rows, and the
        // fixed key ids below would meet them.
        fs::remove_all(mRoot);
        // The last folder has the name of the pack inserted below and written into each preset's
        // mPack; change them together.
        const std::string folder = mRoot + "/" + GetInstrumentFullName(kThisInstrumentId) + "/User/Mine";
        fs::create_directories(folder);
        fs::create_directories(mRoot + "/shared");
        fs::create_directories(mRoot + "/data");
        SBrowserControllerOptions options;
        options.mSharedDataFolder = mRoot + "/shared";
        options.mUserDataFolder = mRoot + "/data";
        mBrowser = std::make_unique<CountingBrowser>(
            mRoot + "/db.db3", nullptr, std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)}, options);
        mBrowser->Initialize(false, false, false);
        Database& db = mBrowser->GetModel().mDatabase;
        const auto run = [&db](const std::string& sql, const SqlValues& values = {}) {
            db.executeValues(sql, values, nullptr, nullptr);
        };
        // One transaction around all the inserts. Otherwise SQLite would commit each of the 10 000
        // rows separately, which makes the set-up far slower.
        Database::Transaction transaction(db);
        // The type, subtype, pack and designer all get key 1, which the preset rows below refer to
        // by number.
        run("INSERT INTO Types_V2 (key_id, name) VALUES (1, 'Pad')");
        run("INSERT INTO Subtypes_V2 (key_id, name, type_key) VALUES (1, 'Warm', 1)");
        run("INSERT INTO Packs (key_id, name, factory) VALUES (1, 'Mine', 0)");
        run("INSERT INTO Sound_Designers (key_id, name) VALUES (1, 'Ann')");
        for (int i = 0; i < kResults; ++i)
        {
            const std::string name = "Preset " + std::to_string(i);
            const std::string path = folder + "/" + name;
            // Only these rows get a file on disk; the paths of the other 9 950 rows name nothing,
            // as no benchmark here opens them.
            if (i < kFavourites)
            {
                PresetData preset;
                preset.mId.mName = name;
                preset.mId.mPack = "Mine";
                preset.mId.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
                preset.mId.mType = "Pad";
                preset.mId.mSubtype = "Warm";
                preset.mId.mSoundDesigner = "Ann";
                WritePresetFile(path, preset);
                // The canonical form goes both to the bare writer and into the row's file_path, so
                // the two name the file identically.
                mPaths.push_back(GetCanonicalPath(path));
                // Keys start at 1 while i starts at 0: "Preset 0" has key 1 and "Preset 49" has
                // key 50. This must agree with the key_id bound below.
                mKeys.push_back(std::to_string(i + 1));
            }
            run("INSERT INTO Preset_Id (key_id, name, type_v2, subtype_v2, instrument_key, sound_designer, pack, "
                "file_path, time_last_save) VALUES (?, ?, 1, 1, 51, 1, 1, ?, '0')",
                {int64_t{i + 1}, name, i < kFavourites ? mPaths.back() : path});
        }
        // Has to follow the preset inserts, because it takes its distinct keys from their rows. OR
        // IGNORE passes over a variation that is already there instead of failing.
        run("INSERT OR IGNORE INTO Variations (key_id, name, variation_idx, instrument_id) SELECT DISTINCT "
            "instrument_variation_key_id, 'Vexo V', 0, 51 FROM Preset_Id");
        // Committed here and not left to the end of the scope, so no transaction is open when the
        // refilter reads the rows.
        transaction.Commit();
        mBrowser->setBrowserComponent(&mView);
        mBrowser->Refilter(true, true);
    }
    ~SFavouriteLibrary()
    {
        // Closes the browser before its folder goes, so the database file is not deleted under an
        // open controller.
        mBrowser.reset();
        fs::remove_all(mRoot);
    }

    std::string mRoot;
    // Declared before mBrowser, which is given its address, so it is destroyed after it.
    ShownView mView;
    std::unique_ptr<CountingBrowser> mBrowser;
    std::vector<std::string> mKeys;
    std::vector<std::string> mPaths;
};

// The same rows and files, written without the browser: the UPDATE and each file read and
// written back.
void WriteFavouritesBare(Database& db, const std::vector<std::string>& keys, const std::vector<std::string>& paths,
                         bool favorite)
{
    // Joins the keys with commas: "1", "2", "3" become "1, 2, 3". They go into the SQL as they
    // are, without quotes, so they must be numbers.
    std::string list;
    for (const std::string& key : keys)
        list += (list.empty() ? "" : ", ") + key;
    db.executeValues(std::string("UPDATE Preset_Id SET favorite = ") + (favorite ? "1" : "0") + " WHERE key_id IN (" +
                         list + ")",
                     {}, nullptr, nullptr);
    for (const std::string& path : paths)
    {
        // A fresh record for each path, so nothing carries over from the previous file. A file
        // that cannot be read is passed over and not written.
        PresetData record;
        if (ReadPresetFile(path, record, true, false, true))
        {
            record.mId.mFavorite = favorite;
            WritePresetFile(path, record);
        }
    }
}

// SetFavorite and the bare writes alternate in the same run; the counters give their
// medians, the ratio and the refilters per call.
void BM_SetFavoriteOf50Keys(benchmark::State& state)
{
    // Static, so the library is built once, before the timed loop, and used again if the benchmark
    // is repeated.
    static SFavouriteLibrary library;
    CountingBrowser& browser = *library.mBrowser;
    Database& db = browser.GetModel().mDatabase;
    std::vector<double> browserTimes;
    std::vector<double> bareTimes;
    long refilters = 0;
    long calls = 0;
    bool favorite = true;
    for (auto _ : state)
    {
        using Clock = std::chrono::steady_clock;
        const long before = browser.mRefilters;
        const auto start = Clock::now();
        browser.SetFavorite(library.mKeys, favorite);
        // One reading ends the first measurement and starts the second, so nothing falls between
        // the two.
        const auto middle = Clock::now();
        WriteFavouritesBare(db, library.mKeys, library.mPaths, !favorite);
        const auto end = Clock::now();
        // The bare writes go straight to the database and files without calling Refilter, so the
        // difference belongs to SetFavorite.
        refilters += browser.mRefilters - before;
        ++calls;
        browserTimes.push_back(std::chrono::duration<double, std::milli>(middle - start).count());
        bareTimes.push_back(std::chrono::duration<double, std::milli>(end - middle).count());
        favorite = !favorite;
    }
    const double browserMedian = Median(browserTimes);
    const double bareMedian = Median(bareTimes);
    state.counters["set_favorite_ms"] = browserMedian;
    state.counters["bare_writes_ms"] = bareMedian;
    // With medians of 12 ms and 4 ms the ratio is 3; a zero median gives 0 in place of a division
    // by zero.
    state.counters["ratio"] = bareMedian > 0 ? browserMedian / bareMedian : 0;
    state.counters["refilters_per_call"] = calls > 0 ? static_cast<double>(refilters) / calls : 0;
    state.counters["results"] = static_cast<double>(browser.GetModel().mEntries.size());
}
// The fixed count gives each median 20 samples. The library's own time column covers both halves
// of an iteration, so compare the two counters instead.
BENCHMARK(BM_SetFavoriteOf50Keys)->Unit(benchmark::kMillisecond)->Iterations(20);

// Owns the folder of the stepping benchmark's database. It is a static there, so it outlives the
// controller that each call of the benchmark makes.
struct SSteppingFolder
{
    SSteppingFolder()
    {
        juce::MessageManager::getInstance();
        mRoot = (fs::temp_directory_path() / ("vexo-stepping-bench-" + std::to_string(::getpid()))).string();
        fs::remove_all(mRoot);
        fs::create_directories(mRoot);
    }
    ~SSteppingFolder() { fs::remove_all(mRoot); }
    std::string mRoot;
};

// One entry in ten is of a listed instrument; the other nine are skipped.
void BM_StepSelectionSkipping(benchmark::State& state)
{
    static SSteppingFolder folder;
    SBrowserControllerOptions options;
    options.mSharedDataFolder = folder.mRoot;
    options.mUserDataFolder = folder.mRoot;
    PresetBrowserController browser(folder.mRoot + "/db.db3", nullptr,
                                    std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)}, options);
    PresetBrowserModel& model = browser.GetModel();
    for (int i = 0; i < kResults; ++i)
    {
        PresetBrowserEntry entry;
        entry.id.mName = "Preset " + std::to_string(i);
        entry.id.mInstrumentIndex = i % 10 == 0 ? static_cast<int32_t>(kThisInstrumentId) : 62;
        entry.filePath = "/presets/" + entry.id.mName;
        model.mEntries.push_back(entry);
    }
    // Starts on entry 0, which is of the listed instrument, so the first step goes from 0 to 10.
    model.mPendingIndex = 0;
    int64_t skipped = 0;
    for (auto _ : state)
    {
        const int32_t from = model.mPendingIndex;
        benchmark::DoNotOptimize(browser.StepSelection(1));
        // Entries passed over, with wrap-around: 0 to 10 gives 10 - 1 = 9, and 9990 to 0 gives (0
        // - 9990 + 10000) % 10000 - 1 = 9. Adding kResults keeps the left side of % from being
        // negative.
        skipped += (model.mPendingIndex - from + kResults) % kResults - 1;
    }
    // kAvgIterations divides the sum by the number of steps, so the counter reads 9 when each step
    // lands on the next listed entry.
    state.counters["skipped_per_step"] =
        benchmark::Counter(static_cast<double>(skipped), benchmark::Counter::kAvgIterations);
    // Stepping only moves the cursor: the deferred load never started.
    state.counters["loads_started"] = browser.isTimerRunning(PresetBrowserController::kPendingEntryTimer) ? 1 : 0;
}
BENCHMARK(BM_StepSelectionSkipping)->Unit(benchmark::kMicrosecond);
} // namespace
