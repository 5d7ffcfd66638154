// Renaming a playlist of 128 copies: the controller's one folder rename and one transaction,
// against copying the folder to a scratch folder and on to the new name (two recursive copies,
// two recursive removals) with an unanchored replace() over every stored path, run on a copy
// of the same tree and its own 128 stored paths, in the same run.

#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "../../BenchCallTiming.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

// A named namespace: the batch of this folder's benchmarks has file-local helpers of the
// same names.
namespace PlaylistRenameBench
{
using namespace JuceKelvoraLib;
namespace fs = std::filesystem;

constexpr int kCopies = 128;

class QuietBrowser : public PresetBrowserController
{
public:
    using PresetBrowserController::PresetBrowserController;
    // Ends the background tasks while the derived object is still whole, ahead of the base class's
    // own destruction.
    ~QuietBrowser() override { StopBackgroundTasks(); }
};

double Milliseconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

void BM_RenamePlaylistOf128Copies(benchmark::State& state)
{
    // Creates the message manager on this thread before the browser is built.
    juce::MessageManager::getInstance();
    const std::string root = (fs::temp_directory_path() / ("vexo-rename-bench-" + std::to_string(::getpid()))).string();
    // Everything here is local, so a second entry into this function in the same process uses the
    // same folder name and must start from an empty one.
    fs::remove_all(root);
    fs::create_directories(root + "/shared");
    fs::create_directories(root + "/data/Kelvora");
    SBrowserControllerOptions options;
    options.mSharedDataFolder = root + "/shared";
    options.mUserDataFolder = root + "/data/Kelvora/Vexo V";
    auto browser = std::make_unique<QuietBrowser>(
        root + "/db.db3", nullptr, std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)}, options);
    browser->Initialize(false, false, false);
    browser->CreatePlaylistController();
    // This reference, like the one to the database below, points into the browser and must not be
    // used after the reset at the end.
    PlaylistController& playlists = *browser->GetPlaylistControllerObject();
    playlists.CreatePlaylist("Song A", -1, false);
    std::vector<PresetData> presets;
    for (int i = 0; i < kCopies; ++i)
    {
        PresetData preset;
        preset.mId.mName = "Copy " + std::to_string(i);
        preset.mId.mPack = "Mine";
        preset.mId.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
        preset.mValues = {{"Volume", 0.5f}, {"Cutoff", 0.25f}};
        presets.push_back(preset);
    }
    playlists.AddPresetsToPlaylist(presets, 0, -1);
    Database& db = browser->GetModel().mDatabase;

    // The same tree for the scratch-folder scheme, with stored paths of its own.
    const std::string scheme = root + "/scheme";
    // Copied before the first rename, while the folder is still called "Song A", so both trees
    // start with the same name and content.
    fs::create_directories(scheme);
    fs::copy(playlists.GetFolder() + "/Song A", scheme + "/Song A", fs::copy_options::recursive);
    {
        Database::Transaction transaction(db);
        // The keys start far above those of the 128 copies added before, so the explicit numbers
        // do not collide with them.
        int64_t key = 1000000;
        // The walk also visits the folders between the playlist and its files; only regular files
        // get a row.
        for (const auto& entry : fs::recursive_directory_iterator(scheme + "/Song A"))
            if (entry.is_regular_file())
                db.executeValues("INSERT INTO Preset_Id (key_id, name, instrument_key, sound_designer, pack, "
                                 "file_path, time_last_save) VALUES (?, 'x', 51, 1, 1, ?, '0')",
                                 {key++, entry.path().string()}, nullptr, nullptr);
        transaction.Commit();
    }

    std::vector<double> renames;
    std::vector<double> copies;
    // Flips in each iteration: the first renames "Song A" to "Song B", the second goes back. So
    // the old name exists and the new one is free each time, without a reset between iterations.
    bool forward = true;
    size_t moved = 0;
    for (auto _ : state)
    {
        const std::string from = forward ? "Song A" : "Song B";
        const std::string to = forward ? "Song B" : "Song A";
        forward = !forward;
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        const bool renamed = playlists.RenamePlaylist(0, to);
        const auto middle = Clock::now();
        {
            const std::string oldFolder = scheme + "/" + from;
            const std::string newFolder = scheme + "/" + to;
            const std::string scratch = scheme + "/__TMP__";
            // Stands in for the name update of the scheme at the price of one statement. Nothing
            // here inserts a playlist with key -1, so the controller's own playlist keeps the name
            // it was just given.
            db.executeValues("UPDATE Playlists SET name = ? WHERE key_id = -1", {to}, nullptr, nullptr);
            // Does nothing when the folder is absent. A leftover would be merged with by the copy
            // that follows, since fs::copy into an existing folder adds to it.
            fs::remove_all(scratch);
            fs::copy(oldFolder, scratch, fs::copy_options::recursive);
            // The old folder goes only once the scratch copy is complete; if that copy throws, the
            // original is still there.
            fs::remove_all(oldFolder);
            fs::copy(scratch, newFolder, fs::copy_options::recursive);
            fs::remove_all(scratch);
            // Has no WHERE, so it goes through every row of Preset_Id, the controller's too. Those
            // paths do not contain the scheme folder and keep their text. The slash at the end of
            // both arguments keeps "Song A" from matching inside a longer name such as "Song AB".
            db.executeValues("UPDATE Preset_Id SET file_path = replace(file_path, ?, ?)",
                             {oldFolder + "/", newFolder + "/"}, nullptr, nullptr);
        }
        const auto end = Clock::now();
        // A failed rename reports 0, so a short time for a rename that did not happen can be told
        // from a fast one. A full run shows 128.
        moved = renamed && !playlists.mPlaylists.empty() ? playlists.mPlaylists[0].mPresets.size() : 0;
        renames.push_back(Milliseconds(middle - start));
        copies.push_back(Milliseconds(end - middle));
    }
    const double rename = BenchSupport::Median(renames);
    const double copy = BenchSupport::Median(copies);
    state.counters["rename_ms"] = rename;
    state.counters["scratch_copy_ms"] = copy;
    // Below 1 the controller's rename is the faster of the two.
    state.counters["ratio"] = copy > 0 ? rename / copy : 0;
    state.counters["copies_moved"] = static_cast<double>(moved);
    // Closes the browser before its folder is removed, as the database file lies inside it.
    browser.reset();
    fs::remove_all(root);
}
// Ten iterations are five there and back, so the playlist ends under its first name.
BENCHMARK(BM_RenamePlaylistOf128Copies)->Unit(benchmark::kMillisecond)->Iterations(10);
} // namespace PlaylistRenameBench
