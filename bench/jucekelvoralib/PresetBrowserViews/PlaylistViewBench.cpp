// The playlist view's rebuild: 20 playlists of 128 presets (2,580 rows) made into item buttons
// and stacked, against 2,580 juce::TextButton created and laid out by a hand-written loop,
// timed in the same run.

#include "jucekelvoralib/src/Preset/IPresetManager.h"
#include "jucekelvoralib/src/Preset/InstrumentCatalogue.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/Playlists/PlaylistComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace JuceKelvoraLib;

// Measures how long the playlist view takes to turn a flat list of rows into item components, next
// to a loop that creates as many juce::TextButton objects. SPlaylistBench writes the playlists and
// rows straight into the playlist controller, so neither preset files nor database rows are
// needed. Bench() holds one such fixture for the whole process, and the view reads the rows by
// reference from the controller inside it.
constexpr int kBenchPlaylists = 20;
constexpr int kBenchPresetsEach = 128;
constexpr int kPlaylistRowHeight = 20;

class PlaylistBenchManager : public IPresetManager
{
public:
    bool HasPresetBrowserController() const override { return mBrowser != nullptr; }
    IPresetBrowserController& GetPresetBrowserController() override { return *mBrowser; }
    using IPresetManager::EditedPreset;
    PresetBrowserController* mBrowser = nullptr;
};

struct SPlaylistBench
{
    SPlaylistBench()
    {
        // Creates JUCE's message manager on this thread before any component exists.
        juce::MessageManager::getInstance();
        mFolder = std::filesystem::temp_directory_path() / ("vexo_playlist_bench_" + std::to_string(::getpid()));
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
        mController = std::make_unique<PresetBrowserController>(
            (mFolder / "db.db3").string(), &mManager,
            std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)});
        mController->Initialize(false, false, false);
        mManager.mBrowser = mController.get();
        // Has to run before the playlist controller is fetched and dereferenced on the next
        // statement.
        mController->CreatePlaylistController();
        // The rows as the controller flattens them; the view reads nothing else.
        PlaylistController& playlists = *mController->GetPlaylistControllerObject();
        // Each playlist adds a header row followed by its 128 presets, 129 rows in all. The header
        // of playlist p is therefore row p * 129: playlist 2 starts at row 258 and its first
        // preset is row 259.
        for (int p = 0; p < kBenchPlaylists; ++p)
        {
            SPlaylist playlist;
            playlist.mIdx = p;
            playlist.mName = "Song " + std::to_string(p);
            // Preset indices start again at 0 in each playlist, while the path contains the
            // playlist number and so differs for each row, as in "/Bench/3/7". These paths are
            // just text; the fixture creates no such files.
            for (int i = 0; i < kBenchPresetsEach; ++i)
                playlist.mPresets.push_back({i, "/Bench/" + std::to_string(p) + "/" + std::to_string(i),
                                             "Preset " + std::to_string(i)});
            playlists.mPlaylists.push_back(playlist);
            SPlaylistRow header;
            header.mIsPlaylist = true;
            // Copies the playlist with its presets, so it has to come after the loop that fills
            // them.
            header.mPlaylist = playlist;
            playlists.mRows.push_back(header);
            for (const SPlaylistPreset& preset : playlist.mPresets)
            {
                SPlaylistRow row;
                row.mPreset = preset;
                playlists.mRows.push_back(row);
            }
        }
        mView = std::make_unique<PlaylistComponent>("Playlists Filter", mManager, playlists, 0u);
        mView->setBounds(0, 0, 220, kPlaylistRowHeight);
    }
    ~SPlaylistBench()
    {
        // The view refers to the controller's playlists, so it goes first. The controller follows,
        // before the folder with its database is removed.
        mView.reset();
        mController.reset();
        std::filesystem::remove_all(mFolder);
    }

    std::filesystem::path mFolder;
    PlaylistBenchManager mManager;
    std::unique_ptr<PresetBrowserController> mController;
    std::unique_ptr<PlaylistComponent> mView;
};

SPlaylistBench& Bench()
{
    // Built on the first call and kept until the program ends. Google Benchmark may call a
    // benchmark function several times to settle the iteration count, and the rows are then not
    // filled again.
    static SPlaylistBench bench;
    return bench;
}

void BM_PlaylistViewBuildItems(benchmark::State& state)
{
    SPlaylistBench& bench = Bench();
    for (auto _ : state)
    {
        // Repeated on the same view, so from the second iteration on the items of the previous
        // build are there when it starts.
        bench.mView->BuildItems();
        benchmark::DoNotOptimize(bench.mView->GetItemCount());
    }
    state.counters["rows"] = static_cast<double>(bench.mView->GetItemCount());
}
BENCHMARK(BM_PlaylistViewBuildItems)->Unit(benchmark::kMillisecond);

// The yardstick: the same number of toolkit buttons made, labelled and stacked.
void BM_PlaylistHandWrittenTextButtons(benchmark::State& state)
{
    juce::MessageManager::getInstance();
    // One button per preset plus one per playlist header: 20 * (128 + 1) = 2,580, the number of
    // rows in the fixture.
    const int rows = kBenchPlaylists * (kBenchPresetsEach + 1);
    juce::Component parent;
    parent.setBounds(0, 0, 220, kPlaylistRowHeight);
    for (auto _ : state)
    {
        std::vector<std::unique_ptr<juce::TextButton>> buttons;
        buttons.reserve(static_cast<size_t>(rows));
        for (int i = 0; i < rows; ++i)
        {
            auto button = std::make_unique<juce::TextButton>("Preset " + juce::String(i));
            // The parent does not take ownership; the vector keeps the button alive.
            parent.addAndMakeVisible(*button);
            button->setBounds(0, i * kPlaylistRowHeight, 220, kPlaylistRowHeight);
            buttons.push_back(std::move(button));
        }
        // Grows the parent to the full stack, 2,580 * 20 = 51,600 pixels high. The next iteration
        // starts from that size.
        parent.setSize(220, rows * kPlaylistRowHeight);
        benchmark::DoNotOptimize(buttons.data());
        // Detaches all the buttons at once, before the vector destroys them at the end of the
        // iteration. Both steps are part of the measured time.
        parent.removeAllChildren();
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_PlaylistHandWrittenTextButtons)->Unit(benchmark::kMillisecond);
} // namespace
