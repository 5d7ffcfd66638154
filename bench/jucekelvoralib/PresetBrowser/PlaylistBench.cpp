// The playlist controller's two heavy operations, each against the least work that gives the
// same result in the same run: the reload of 20 playlists of 128 presets against one joined
// query into plain vectors, and the adding of 128 copies against 128 plain file writes and
// bound INSERTs in one transaction.

#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "../../BenchCallTiming.h"
#include "BenchStatementCounter.h"

#include "basictools/Singleton.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

// A named namespace: the batch of this folder's benchmarks has file-local helpers of the
// same names.
namespace PlaylistBench
{
using namespace JuceKelvoraLib;
namespace fs = std::filesystem;

// Together the two sizes give 20 x 128 = 2560 preset rows for the reload. The adding benchmark
// uses only the 128.
constexpr int kPlaylists = 20;
constexpr int kPresetsPerPlaylist = 128;

using BenchSupport::Median;

// The conversion to a double count of milliseconds is implicit and keeps the fraction: 1,500,000
// ns comes out as 1.5, where an integer millisecond type would need a cast and give 1.
double Milliseconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// The two medians and their ratio.
void ReportAgainst(benchmark::State& state, const char* name, const std::vector<double>& times,
                   const char* bareName, const std::vector<double>& bareTimes)
{
    const double median = Median(times);
    const double bare = Median(bareTimes);
    state.counters[name] = median;
    state.counters[bareName] = bare;
    // A ratio of 3 means the controller took three times as long as the bare work. A bare median
    // of 0 reports 0 instead of dividing by it.
    state.counters["ratio"] = bare > 0 ? median / bare : 0;
}

// The destructor body of a derived class runs before any part of the base is torn down, so
// StopBackgroundTasks is called while the whole controller still exists.
class QuietBrowser : public PresetBrowserController
{
public:
    using PresetBrowserController::PresetBrowserController;
    ~QuietBrowser() override { StopBackgroundTasks(); }
};

// A browser with its playlist controller in a temporary folder.
struct SPlaylistLibrary
{
    // The steps build on each other: the folders come first because the options and the database
    // path point into them, then the browser, its Initialize, and last the playlist controller
    // that Playlists() hands out.
    explicit SPlaylistLibrary(const std::string& tag)
    {
        // The first call creates JUCE's message manager and makes the calling thread the message
        // thread, so this must run on the thread that is to have that role.
        juce::MessageManager::getInstance();
        // The tag keeps the "load" and "add" libraries of one process apart, and the process id
        // keeps two runs at the same time apart.
        mRoot = (fs::temp_directory_path() / ("vexo-playlist-bench-" + tag + std::to_string(::getpid()))).string();
        // Process ids are reused, so a folder left behind by an earlier run may have this very
        // name. Removing it lets the database start without old rows.
        fs::remove_all(mRoot);
        fs::create_directories(mRoot + "/shared");
        fs::create_directories(mRoot + "/data/Kelvora");
        SBrowserControllerOptions options;
        options.mSharedDataFolder = mRoot + "/shared";
        options.mUserDataFolder = mRoot + "/data/Kelvora/Vexo V";
        mBrowser = std::make_unique<QuietBrowser>(
            mRoot + "/db.db3", nullptr, std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)}, options);
        mBrowser->Initialize(false, false, false);
        mBrowser->CreatePlaylistController();
    }
    ~SPlaylistLibrary()
    {
        // The database file lies inside mRoot, so the browser that uses it is destroyed before the
        // folder is deleted.
        mBrowser.reset();
        fs::remove_all(mRoot);
    }
    // Dereferences without a test: valid only after CreatePlaylistController has run and as long
    // as mBrowser lives. The constructor and destructor keep to that.
    PlaylistController& Playlists() { return *mBrowser->GetPlaylistControllerObject(); }
    Database& Db() { return mBrowser->GetModel().mDatabase; }

    std::string mRoot;
    std::unique_ptr<QuietBrowser> mBrowser;
};

// Only the name differs between presets. The bare leg uses it as a file name in one flat folder,
// so callers must pass distinct names or one file would overwrite another.
PresetData Preset(const std::string& name)
{
    PresetData preset;
    preset.mId.mName = name;
    preset.mId.mPack = "Mine";
    preset.mId.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
    preset.mValues = {{"Volume", 0.5f}, {"Cutoff", 0.25f}};
    return preset;
}

// The fields stand in the order of the SELECT's columns in ReadJoined, which fills them by
// position. Reordering either side means reordering the other.
struct SBareRow
{
    int32_t mPlaylistIdx;
    std::string mPlaylist;
    int32_t mIdx;
    std::string mName;
    std::string mPath;
};

// The rows of the playlists in one joined query, as plain records.
std::vector<SBareRow> ReadJoined(Database& db)
{
    Database::Rows rows;
    // Both joins are inner joins, so a playlist without presets yields no row at all. The order is
    // by playlist first and by place within the playlist second.
    db.ExecuteRows("SELECT Playlists.idx, Playlists.name, Preset_Playlists.idx, Preset_Id.name, Preset_Id.file_path "
                   "FROM Playlists JOIN Preset_Playlists ON Preset_Playlists.playlist_key = Playlists.key_id JOIN "
                   "Preset_Id ON Preset_Id.key_id = Preset_Playlists.preset_key WHERE Playlists.instrument_id = ? "
                   "ORDER BY Playlists.idx, Preset_Playlists.idx",
                   {int64_t{51}}, rows);
    std::vector<SBareRow> records;
    // The final size is known, so the vector allocates once and its regrowth does not add to the
    // bare time.
    records.reserve(rows.size());
    // Cells are dereferenced directly, so the query has to yield a value in all five columns. The
    // fill writes a name, a path and an idx for each preset it links.
    for (const auto& row : rows)
        records.push_back({std::atoi(row[0]->c_str()), *row[1], std::atoi(row[2]->c_str()), *row[3], *row[4]});
    return records;
}

void BM_LoadPlaylists20x128(benchmark::State& state)
{
    // Static, so the library and its 2560 rows are built once even if the benchmark function is
    // entered again. It is destroyed at process exit, which also removes the folder.
    static SPlaylistLibrary library("load");
    // Runs once, after the library above it is constructed. The lambda captures nothing because a
    // static local can be used without a capture.
    static const bool filled = [] {
        Database& db = library.Db();
        // The playlists must exist before the rows are linked: the second INSERT below finds each
        // one by its idx.
        for (int p = 0; p < kPlaylists; ++p)
            library.Playlists().CreatePlaylist("Song " + std::to_string(p), -1, false);
        // One transaction spans all 2 x 2560 = 5120 INSERTs, so the fill pays for one commit
        // instead of one per statement.
        Database::Transaction transaction(db);
        for (int p = 0; p < kPlaylists; ++p)
            for (int i = 0; i < kPresetsPerPlaylist; ++i)
            {
                // Numbers the presets 1 to 2560 without gaps: p = 1, i = 5 gives 1 + 128 + 5 =
                // 134, and the last pair gives 1 + 2432 + 127 = 2560. Knowing the key in advance
                // saves reading it back for the link row.
                const int64_t key = 1 + p * kPresetsPerPlaylist + i;
                // Only the database row is made; no file is written at the stored path.
                db.executeValues("INSERT INTO Preset_Id (key_id, name, instrument_key, sound_designer, pack, file_path, "
                                 "time_last_save) VALUES (?, ?, 51, 1, 1, ?, '0')",
                                 {key, "Preset " + std::to_string(key),
                                  library.Playlists().GetFolder() + "/Song " + std::to_string(p) + "/0123456789/User/Mine/Preset " +
                                      std::to_string(key)},
                                 nullptr, nullptr);
                // INSERT ... SELECT takes the playlist's key from the row whose idx is p. If no
                // playlist matches, it inserts nothing and reports no error, which would show as a
                // lower "rows" counter.
                db.executeValues("INSERT INTO Preset_Playlists (preset_key, playlist_key, idx) SELECT ?, key_id, ? FROM "
                                 "Playlists WHERE idx = ? AND instrument_id = 51",
                                 {key, int64_t{i}, int64_t{p}}, nullptr, nullptr);
            }
        return transaction.Commit() == 0;
    }();
    PlaylistController& playlists = library.Playlists();
    std::vector<double> loads;
    std::vector<double> joined;
    size_t rows = 0;
    for (auto _ : state)
    {
        using Clock = std::chrono::steady_clock;
        // Both legs run back to back in each iteration, so a slow spell of the machine tends to
        // hit both and disturbs the ratio less.
        const auto start = Clock::now();
        playlists.LoadPlaylists();
        const auto middle = Clock::now();
        // The records live until the end of the iteration, after the last clock reading, so
        // freeing them is not part of the joined query's time.
        const std::vector<SBareRow> bare = ReadJoined(library.Db());
        const auto end = Clock::now();
        // Makes the compiler treat the records as used, so it cannot drop the work that builds
        // them.
        benchmark::DoNotOptimize(bare.data());
        rows = playlists.mRows.size();
        loads.push_back(Milliseconds(middle - start));
        joined.push_back(Milliseconds(end - middle));
    }
    ReportAgainst(state, "load_playlists_ms", loads, "joined_query_ms", joined);
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["filled"] = filled ? 1 : 0;
}
// The benchmark's own time covers both legs together, so the separate costs are to be read from
// the counters, which hold medians over the 20 iterations.
BENCHMARK(BM_LoadPlaylists20x128)->Unit(benchmark::kMillisecond)->Iterations(20);

// The statements one AddPresetsToPlaylist runs (the database's "[execute]" lines), into a
// fresh empty playlist.
long CountAddStatements(SPlaylistLibrary& library, const std::vector<PresetData>& presets)
{
    const std::string conf = library.mRoot + "/statements-log.conf";
    // The ofstream is a temporary that is destroyed at the end of its statement, so the text is
    // flushed and the file closed before Configure is given its path.
    const auto configure = [&conf](const char* text) {
        std::ofstream(conf) << text;
        CSingleton<CLog>::Instance()->Configure(conf, false, false);
    };
    BenchSupport::StatementCounter counter;
    // Emptying and creating come before the counter is set as the log's output, so their
    // statements are not counted with those of the add.
    library.Playlists().DeleteAllPlaylists();
    library.Playlists().CreatePlaylist("Counted", -1, false);
    configure("LogInRelease 1\ndatabase notice\n");
    CSingleton<CLog>::Instance()->SetOutput(&counter);
    library.Playlists().AddPresetsToPlaylist(presets, 0, -1);
    // The count is taken before the log is configured again, so nothing logged by that step can
    // enter it.
    const long statements = counter.mStatements.load();
    configure("LogInRelease 1\n");
    // The log holds the address of the local counter, so it has to be detached before this
    // function returns and the counter is gone.
    CSingleton<CLog>::Instance()->SetOutput(nullptr);
    return statements;
}

void BM_AddPresetsToPlaylist128(benchmark::State& state)
{
    static SPlaylistLibrary library("add");
    PlaylistController& playlists = library.Playlists();
    const std::vector<PresetData> presets = [] {
        std::vector<PresetData> list;
        for (int i = 0; i < kPresetsPerPlaylist; ++i)
            list.push_back(Preset("Copy " + std::to_string(i)));
        return list;
    }();
    // Counted in a separate add ahead of the loop, so the cost of logging stays out of the times.
    // The playlist it leaves behind is deleted by the first iteration.
    const long statements = CountAddStatements(library, presets);
    std::vector<double> adds;
    std::vector<double> bares;
    size_t added = 0;
    for (auto _ : state)
    {
        // The pause keeps the reset out of the benchmark's own time. The medians are not affected
        // by it, as their clock starts only after the reset.
        state.PauseTiming();
        playlists.DeleteAllPlaylists();
        playlists.CreatePlaylist("Song", -1, false);
        const std::string bareFolder = library.mRoot + "/bare";
        fs::remove_all(bareFolder);
        fs::create_directories(bareFolder);
        // The bare leg stores its paths below this folder and links them to playlist key 0. These
        // two deletes remove what the previous iteration wrote, so the tables do not grow from one
        // iteration to the next.
        library.Db().executeValues("DELETE FROM Preset_Id WHERE file_path LIKE ?", {bareFolder + "/%"}, nullptr,
                                   nullptr);
        library.Db().executeValues("DELETE FROM Preset_Playlists WHERE playlist_key = 0", {}, nullptr, nullptr);
        state.ResumeTiming();

        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        playlists.AddPresetsToPlaylist(presets, 0, -1);
        const auto middle = Clock::now();
        {
            Database& db = library.Db();
            std::vector<std::string> paths;
            for (const PresetData& preset : presets)
            {
                // The presets are const, so the file is written from a copy. Its cost falls into
                // the bare time.
                PresetData copy = preset;
                paths.push_back(bareFolder + "/" + copy.mId.mName);
                WritePresetFile(paths.back(), copy);
            }
            Database::Transaction transaction(db);
            for (size_t i = 0; i < paths.size(); ++i)
            {
                db.executeValues("INSERT INTO Preset_Id (name, instrument_key, sound_designer, pack, file_path, "
                                 "time_last_save) VALUES (?, 51, 1, 1, ?, '0')",
                                 {presets[i].mId.mName, paths[i]}, nullptr, nullptr);
                // Must directly follow the INSERT into Preset_Id: last_insert_rowid() is the key
                // that statement was given, and any other insert in between would change it.
                db.executeValues("INSERT INTO Preset_Playlists (preset_key, playlist_key, idx) VALUES "
                                 "(last_insert_rowid(), 0, ?)",
                                 {static_cast<int64_t>(i)}, nullptr, nullptr);
            }
            transaction.Commit();
        }
        // Read after the block closes, so the bare time includes the commit and the end of the
        // transaction object.
        const auto end = Clock::now();
        // Should be 128 in a full run; a smaller number means the add did less work than the bare
        // leg and the ratio does not compare like with like.
        added = playlists.mPlaylists.empty() ? 0 : playlists.mPlaylists[0].mPresets.size();
        adds.push_back(Milliseconds(middle - start));
        bares.push_back(Milliseconds(end - middle));
    }
    ReportAgainst(state, "add_presets_ms", adds, "bare_writes_ms", bares);
    state.counters["added"] = static_cast<double>(added);
    // The bare figure next to it works out as 258 / 128, about 2.02.
    state.counters["statements_per_preset"] = static_cast<double>(statements) / kPresetsPerPlaylist;
    // By hand: two INSERTs a preset, and BEGIN and COMMIT once.
    state.counters["bare_statements_per_preset"] = (2.0 * kPresetsPerPlaylist + 2) / kPresetsPerPlaylist;
}
BENCHMARK(BM_AddPresetsToPlaylist128)->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace PlaylistBench
