// The playlist file's two heavy operations against the least work that gives the same
// result in the same run: the start-up load of 20 playlists of 128 presets already in the
// database (one autocommitted lookup and insert per preset) against the same bound
// statements in one transaction, and the export preparation of 3 presets with 50 MB of
// further files each against plain file copies of the same files. The export's peak memory
// shows as the growth of the process's peak resident size over its first run.

#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"
#include "../../BenchCallTiming.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace PlaylistFileBench
{
using namespace JuceKelvoraLib;
namespace fs = std::filesystem;

constexpr int kPlaylists = 20;
constexpr int kPresets = 128;
// 52,428,800 bytes for each preset, spread over its three further files.
constexpr size_t kFurtherBytes = 50u * 1024u * 1024u;
constexpr int kExportedPresets = 3;

using BenchSupport::Median;

double Milliseconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// The process's peak resident size so far, in MB.
double PeakResidentMB()
{
    // Linux gives ru_maxrss in KiB, so 204,800 becomes 200 MB. The value is a high-water mark: it
    // never falls when memory is freed, so only a difference between two readings tells something
    // about the work between them.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

class QuietBrowser : public PresetBrowserController
{
public:
    using PresetBrowserController::PresetBrowserController;
    // Stops the tasks in the derived destructor, before the base controller starts to be
    // destroyed.
    ~QuietBrowser() override { StopBackgroundTasks(); }
};

// Names the further files of every preset: the preset's own three files.
class FilesManager : public IPresetManager
{
public:
    // Appends names only and copies nothing. Preset "P1" yields the sources P1-0 to P1-2 and the
    // targets Samples/P1-0 to Samples/P1-2, so the benchmark must create its source files under
    // exactly these names.
    void ExportPresetFiles(PresetData& preset, std::vector<FileToExport>& files, bool) override
    {
        for (int i = 0; i < 3; ++i)
            files.push_back({mSources + "/" + preset.mId.mName + "-" + std::to_string(i),
                             "Samples/" + preset.mId.mName + "-" + std::to_string(i), ""});
    }
    std::string mSources;
};

// The manager is declared before the browser that holds its address, and members are destroyed in
// reverse order, so the manager outlives the browser.
struct SLibrary
{
    explicit SLibrary(const std::string& tag)
    {
        juce::MessageManager::getInstance();
        mRoot = (fs::temp_directory_path() / ("vexo-playlist-file-bench-" + tag + std::to_string(::getpid()))).string();
        fs::remove_all(mRoot);
        fs::create_directories(mRoot + "/shared");
        fs::create_directories(mRoot + "/data/Kelvora");
        // Set before the browser is given the manager, so no export can see an empty source
        // folder.
        mManager.mSources = mRoot + "/sources";
        SBrowserControllerOptions options;
        options.mSharedDataFolder = mRoot + "/shared";
        options.mUserDataFolder = mRoot + "/data/Kelvora/Vexo V";
        mBrowser = std::make_unique<QuietBrowser>(
            mRoot + "/db.db3", &mManager, std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)}, options);
        mBrowser->Initialize(false, false, false);
        mBrowser->CreatePlaylistController();
    }
    ~SLibrary()
    {
        // The browser goes first, since its database file lies in the folder that is deleted next.
        mBrowser.reset();
        fs::remove_all(mRoot);
    }
    PlaylistController& Playlists() { return *mBrowser->GetPlaylistControllerObject(); }
    Database& Db() { return mBrowser->GetModel().mDatabase; }

    std::string mRoot;
    FilesManager mManager;
    std::unique_ptr<QuietBrowser> mBrowser;
};

// Gives each pair its own number, as long as preset stays below kPresets: playlist 2, preset 5
// gives 2 x 128 + 5 = 261 and so "0000000261/User/Mine/Preset 5". Fill and LoadByHand both build
// their paths here, which is why the lookups by path find the stored rows.
std::string CopyPath(int playlist, int preset)
{
    char unique[16];
    // Ten digits and the terminating zero take 11 of the 16 bytes.
    std::snprintf(unique, sizeof(unique), "%010d", playlist * kPresets + preset);
    return std::string(unique) + "/User/Mine/Preset " + std::to_string(preset);
}

// The file of 20 playlists, their copies on disk and their preset rows in the database.
bool Fill(SLibrary& library)
{
    const std::string folder = library.Playlists().GetFolder();
    std::ostringstream xml;
    xml << "<rootnode>\n";
    Database& db = library.Db();
    // Opened before the loops so that the 2560 INSERTs share one commit.
    Database::Transaction transaction(db);
    for (int p = 0; p < kPlaylists; ++p)
    {
        const std::string name = "Song " + std::to_string(p);
        xml << "<playlist name=\"" << name << "\" notes=\"\">\n";
        for (int i = 0; i < kPresets; ++i)
        {
            const std::string relative = CopyPath(p, i);
            const std::string full = folder + "/" + name + "/" + relative;
            // The numbered folder is different for each copy, so a new chain of folders is needed
            // each time, not once per playlist.
            fs::create_directories(fs::path(full).parent_path());
            std::ofstream(full) << "x";
            // The database stores the full path, while the XML below stores only the part after
            // the playlist's folder. The two must agree once folder and playlist name are put in
            // front.
            db.executeValues("INSERT INTO Preset_Id (name, instrument_key, sound_designer, pack, file_path, "
                             "time_last_save) VALUES (?, 51, 1, 1, ?, '0')",
                             {"Preset " + std::to_string(i), full}, nullptr, nullptr);
            xml << "<preset name=\"Preset " << i << "\" path=\"" << relative << "\"/>\n";
        }
        xml << "</playlist>\n";
    }
    xml << "</rootnode>\n";
    // The temporary stream closes the file at the end of the statement, so it is complete before
    // Fill returns and InitFromFile is called.
    std::ofstream(library.Playlists().GetFilePath()) << xml.str();
    // A result of 0 counts as success and ends up as 1 in the "filled" counter.
    return transaction.Commit() == 0;
}

// The same rows by hand: bound lookups and inserts in one transaction.
void LoadByHand(SLibrary& library)
{
    Database& db = library.Db();
    const std::string folder = library.Playlists().GetFolder();
    // Clears what InitFromFile has just stored, so that each idx names one playlist again. Both
    // deletes run before the transaction opens and are part of the timed span.
    db.executeValues("DELETE FROM Preset_Playlists", {}, nullptr, nullptr);
    db.executeValues("DELETE FROM Playlists WHERE instrument_id = 51", {}, nullptr, nullptr);
    Database::Transaction transaction(db);
    for (int p = 0; p < kPlaylists; ++p)
    {
        const std::string name = "Song " + std::to_string(p);
        db.executeValues("INSERT INTO Playlists (name, idx, instrument_id) VALUES (?, ?, 51)", {name, int64_t{p}},
                         nullptr, nullptr);
        std::string key;
        // Reads back the key the database gave the playlist inserted just above. The idx is enough
        // to find it because the old playlists were deleted first.
        db.ExecuteText("SELECT key_id FROM Playlists WHERE idx = ? AND instrument_id = 51", &key, {int64_t{p}});
        for (int i = 0; i < kPresets; ++i)
        {
            // Starts empty for each preset. If the lookup finds no row and leaves it so,
            // std::stoll throws, and no link with a wrong key is written.
            std::string preset;
            db.ExecuteText("SELECT key_id FROM Preset_Id WHERE file_path = ?", &preset,
                           {folder + "/" + name + "/" + CopyPath(p, i)});
            db.executeValues("INSERT OR REPLACE INTO Preset_Playlists (preset_key, playlist_key, idx) VALUES (?, ?, ?)",
                             {std::stoll(preset), std::stoll(key), int64_t{i}}, nullptr, nullptr);
        }
    }
    transaction.Commit();
}

void BM_InitFromFile20x128(benchmark::State& state)
{
    static SLibrary library("init");
    // Depends on the library in the line above being constructed first. The preset rows made here
    // stay for all iterations; only playlists and links are cleared in between.
    static const bool filled = Fill(library);
    std::vector<double> loads;
    std::vector<double> byHand;
    for (auto _ : state)
    {
        using Clock = std::chrono::steady_clock;
        state.PauseTiming();
        // Removes the rows the hand-written load left in the previous iteration. Preset_Id is left
        // alone, so the load meets presets that are already in the database.
        library.Db().executeValues("DELETE FROM Preset_Playlists", {}, nullptr, nullptr);
        library.Db().executeValues("DELETE FROM Playlists WHERE instrument_id = 51", {}, nullptr, nullptr);
        state.ResumeTiming();
        const auto start = Clock::now();
        library.Playlists().InitFromFile();
        const auto middle = Clock::now();
        // Starts from the playlist constants and reads no XML, so the parsing of the file counts
        // only on the controller's side of the ratio.
        LoadByHand(library);
        const auto end = Clock::now();
        loads.push_back(Milliseconds(middle - start));
        byHand.push_back(Milliseconds(end - middle));
    }
    const double median = Median(loads);
    const double bare = Median(byHand);
    state.counters["init_from_file_ms"] = median;
    state.counters["one_transaction_ms"] = bare;
    state.counters["ratio"] = bare > 0 ? median / bare : 0;
    // LoadByHand writes to the database alone, so this is the number of rows the controller holds
    // from its own last load; a full load gives 2560.
    state.counters["rows"] = static_cast<double>(library.Playlists().mRows.size());
    state.counters["filled"] = filled ? 1 : 0;
}
BENCHMARK(BM_InitFromFile20x128)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PrepareForExport3x50MB(benchmark::State& state)
{
    static SLibrary library("export");
    const std::string folder = library.mRoot + "/export/Playlist";
    const std::string sources = library.mManager.mSources;
    // The nine large source files are written once and only read afterwards. The lambda runs on
    // the spot, so capturing the local path by reference is fine.
    static const bool made = [&] {
        fs::create_directories(sources);
        // Integer division gives 17,476,266 bytes a file, so three files make 52,428,798, two
        // bytes short of kFurtherBytes.
        const std::string chunk(kFurtherBytes / 3, 'w');
        for (int p = 0; p < kExportedPresets; ++p)
            for (int i = 0; i < 3; ++i)
                std::ofstream(sources + "/P" + std::to_string(p) + "-" + std::to_string(i), std::ios::binary) << chunk;
        return true;
    }();
    std::vector<double> exports;
    std::vector<double> copies;
    double peakGrowth = -1;
    for (auto _ : state)
    {
        state.PauseTiming();
        // Each iteration needs empty targets: copy_file without an overwrite option throws when
        // its target exists. It also lets the export meet a newly written folder each time.
        fs::remove_all(library.mRoot + "/export");
        fs::remove_all(library.mRoot + "/copies");
        fs::create_directories(library.mRoot + "/copies");
        std::ostringstream xml;
        xml << "<rootnode><playlist name=\"Live\">";
        for (int p = 0; p < kExportedPresets; ++p)
        {
            // Nine zeros and one digit make a ten-character folder name, which holds for preset
            // numbers 0 to 9.
            const std::string relative = "000000000" + std::to_string(p) + "/User/Mine/P" + std::to_string(p);
            // Creates the export folder as well, on the way down to the first preset, so the XML
            // file can be opened there later.
            fs::create_directories(fs::path(folder + "/Live/" + relative).parent_path());
            PresetData preset;
            preset.mId.mName = "P" + std::to_string(p);
            preset.mId.mPack = "Mine";
            preset.mId.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
            WritePresetFile(folder + "/Live/" + relative, preset);
            xml << "<preset name=\"P" << p << "\" path=\"" << relative << "\"/>";
        }
        xml << "</playlist></rootnode>";
        // Written and closed before timing starts, in the folder that PrepareForExport is given.
        std::ofstream(folder + "/plugin.concert.xml") << xml.str();
        state.ResumeTiming();
        using Clock = std::chrono::steady_clock;
        // Read before the clock starts. It already includes the highest use of everything run so
        // far in this process, so the growth shows only what the export needs beyond that.
        const double peakBefore = PeakResidentMB();
        const auto start = Clock::now();
        library.Playlists().PrepareForExport(folder);
        const auto middle = Clock::now();
        // The negative start value marks "not measured yet". Only the first run can be used: the
        // peak does not fall, so a later run with the same need would show a growth of 0.
        if (peakGrowth < 0)
            peakGrowth = PeakResidentMB() - peakBefore;
        // Copies the same nine source files with the library's plain copy, without the preset
        // files and the XML.
        for (int p = 0; p < kExportedPresets; ++p)
            for (int i = 0; i < 3; ++i)
            {
                const std::string name = "/P" + std::to_string(p) + "-" + std::to_string(i);
                fs::copy_file(sources + name, library.mRoot + "/copies" + name);
            }
        const auto end = Clock::now();
        exports.push_back(Milliseconds(middle - start));
        copies.push_back(Milliseconds(end - middle));
    }
    const double median = Median(exports);
    const double bare = Median(copies);
    state.counters["prepare_for_export_ms"] = median;
    state.counters["copy_file_ms"] = bare;
    state.counters["ratio"] = bare > 0 ? median / bare : 0;
    state.counters["peak_growth_MB"] = peakGrowth;
    // Uses the size really written, 3 x 17,476,266 bytes, which shows as just under 50.
    state.counters["largest_preset_MB"] = static_cast<double>(kFurtherBytes / 3 * 3) / (1024.0 * 1024.0);
    state.counters["made"] = made ? 1 : 0;
}
BENCHMARK(BM_PrepareForExport3x50MB)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace PlaylistFileBench
