// The stage view of the playlists, built from a layout over a playlist controller holding 20
// songs, the song shown with 128 presets: a reload (every song and preset item made anew)
// against the same number of juce::TextButtons made and laid out by a hand-written loop; and
// a layout pass with nothing changed, which skips the build, against a pass that rebuilds
// every time.

#include "jucekelvoralib/src/Catalogue/BuiltInElements.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistLiveComponent.h"
#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistLivePanel.h"

#include "basictools/Resources.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// A namespace of its own: the benchmarks of this folder share one unity batch.
namespace PlaylistLiveBench
{
using namespace JuceKelvoraLib;
using DeclarativeUI::SmartComponent;

constexpr int kSongs = 20;
// With 4 presets in each of the other 19 songs, the flat row list holds 20 + 128 + 76 = 224 rows.
constexpr int kPresetsOfSongShown = 128;

// The pointer is filled in by the fixture once the playlist controller exists; until then the
// getter must not be called.
class LiveBenchManager : public IPresetManager
{
public:
    bool HasPresetBrowserController() const override { return mBrowser != nullptr; }
    IPresetBrowserController& GetPresetBrowserController() override { return *mBrowser; }
    PresetBrowserController* mBrowser = nullptr;
};

// Builds the layout with no parameters behind it: every request for a parameter controller is
// answered with null, and rebinding does nothing.
class LiveBenchBuilder : public DeclarativeUI::UIBuilder
{
public:
    LiveBenchBuilder(IPresetManager* manager, SmartComponent* root) : UIBuilder(manager, nullptr, root, 0, &JuceKelvoraLib::Catalogue::BuiltInElements()) {}
    IParameterController* CreateParameterController(uint32_t, SmartComponent*, DeclarativeUI::IViewControlled*) override
    {
        return nullptr;
    }
    void RebindParameterController(IParameterController*, uint32_t) override {}
};

// Two viewports side by side, each naming its content through attached_comp, which has to match
// the title of the component nested in it. The title "Stage Songs" is also what the fixture
// searches for, so a change to it must be made in both places.
constexpr const char* kLayout = R"(<rootnode><components x="0" y="0" w="800" h="600">
  <zoomablecomponent title="Playlist Live Viewport" x="0" y="0" w="200" h="600" attached_comp="Stage Songs">
    <liveplaylistpanel title="Stage Songs" x="0" y="0" w="200" h="600" check-bounds="0"/>
  </zoomablecomponent>
  <zoomablecomponent title="Playlist Content Viewport" x="200" y="0" w="300" h="600"
                     attached_comp="Live Playlist Component">
    <liveplaylistcomponent title="Live Playlist Component" x="0" y="0" w="300" h="600" check-bounds="0"/>
  </zoomablecomponent>
  <button title="Stage Choose Concert Menu Button" x="600" y="0" w="100" h="30"/>
</components></rootnode>)";

// The controller's lists filled in memory (a build reads only those), the stage layout built
// over them.
struct SLiveBench
{
    // The order matters: the folder and HOME are set before the controller is made, the lists are
    // filled before the layout is built, and the panel is loaded last. HOME is changed for the
    // whole process, not just for this object.
    SLiveBench()
    {
        mFolder = std::filesystem::temp_directory_path() / ("vexo_live_bench_" + std::to_string(::getpid()));
        std::filesystem::remove_all(mFolder);
        // The maker's data folder exists once the instrument was installed.
        std::filesystem::create_directories(mFolder / ".local/share/Kelvora");
        ::setenv("HOME", mFolder.string().c_str(), 1);
        // The path is passed with its closing slash, as it is to the builder further down.
        Kelvora::Resources::Instance()->SetResourcesFolder(mFolder.string() + "/");
        mController = std::make_unique<PresetBrowserController>(
            (mFolder / "db.db3").string(), &mManager,
            std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)});
        mController->Initialize(false, false, false);
        // Has to run before the playlist controller is fetched below, where the returned pointer
        // is dereferenced at once.
        mController->CreatePlaylistController();
        mManager.mBrowser = mController.get();
        PlaylistController& playlists = *mController->GetPlaylistControllerObject();
        for (int song = 0; song < kSongs; ++song)
        {
            SPlaylist playlist{song, "Song " + std::to_string(song), "", {}};
            // Song 0 is the one on show and gets the 128 presets; the others get just enough to be
            // real songs.
            const int presets = song == 0 ? kPresetsOfSongShown : 4;
            for (int preset = 0; preset < presets; ++preset)
                playlist.mPresets.push_back({preset, "/presets/" + std::to_string(song) + "_" + std::to_string(preset),
                                             "Preset " + std::to_string(preset)});
            // The rows are one flat list in which each song's header is followed by its presets.
            // Song 0's header is row 0, its presets are rows 1 to 128, and Song 1's header is row
            // 129. The header takes a copy of the playlist.
            SPlaylistRow header;
            header.mIsPlaylist = true;
            header.mPlaylist = playlist;
            playlists.mRows.push_back(header);
            for (const SPlaylistPreset& preset : playlist.mPresets)
            {
                SPlaylistRow row;
                row.mPreset = preset;
                playlists.mRows.push_back(row);
            }
            // Moved only now, after the header and the preset rows have been made from it.
            playlists.mPlaylists.push_back(std::move(playlist));
        }
        // Row 3 lies in song 0: row 0 is the header, so this is the preset with index 2. It
        // selects both the song shown and the preset marked in it.
        playlists.mCurrentRow = 3;

        mRoot = std::make_unique<SmartComponent>("root");
        mRoot->setSize(800, 600);
        // The builder receives the bare root pointer, so the root is made first and given its
        // size.
        mBuilder = std::make_unique<LiveBenchBuilder>(&mManager, mRoot.get());
        mBuilder->SetResourcesPath(mFolder.string() + "/");
        const std::string layout = (mFolder / "stage_gui.xml").string();
        // The stream is a temporary, closed at the end of this statement, so the layout is
        // complete on disk before BuildUI reads it.
        std::ofstream(layout) << kLayout;
        mBuilder->BuildUI(layout, "", false);
        // Null when the title is not found or belongs to another type. Ready turns that into a
        // skipped benchmark.
        mPanel = dynamic_cast<PlaylistLivePanel*>(mBuilder->FindComponent("Stage Songs"));
        // The first load happens here, outside any timing, so the loops start from a panel that
        // already has its items.
        if (mPanel != nullptr)
            mPanel->OnPlaylistsChanged();
    }
    // The components go before the builder that made them, and both before the controller whose
    // lists they show. The folder is removed last, with errors ignored.
    ~SLiveBench()
    {
        mRoot.reset();
        mBuilder.reset();
        mController.reset();
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }
    // Asks for exactly 128 preset items, which also proves that song 0 is on show. The tests stop
    // at the first null pointer. After a false result the caller must return without entering its
    // loop, as the state is already marked as skipped.
    bool Ready(benchmark::State& state) const
    {
        if (mPanel == nullptr || mPanel->GetLiveComponent() == nullptr ||
            mPanel->GetLiveComponent()->GetItemCount() != static_cast<size_t>(kPresetsOfSongShown))
        {
            state.SkipWithError("the stage layout did not build");
            return false;
        }
        return true;
    }

    juce::ScopedJuceInitialiser_GUI mGui;
    std::filesystem::path mFolder;
    LiveBenchManager mManager;
    std::unique_ptr<PresetBrowserController> mController;
    std::unique_ptr<SmartComponent> mRoot;
    std::unique_ptr<LiveBenchBuilder> mBuilder;
    // Found in the built tree, not owned; it is valid only while mRoot lives.
    PlaylistLivePanel* mPanel = nullptr;
};

// Each round throws away the items of the round before, so the time covers removal as well as
// creation.
void BM_LivePanelReload(benchmark::State& state)
{
    SLiveBench bench;
    if (!bench.Ready(state))
        return;
    for (auto _ : state)
        bench.mPanel->OnPlaylistsChanged();
    state.counters["items"] = static_cast<double>(bench.mPanel->GetSongItemCount() +
                                                  bench.mPanel->GetLiveComponent()->GetItemCount());
}
BENCHMARK(BM_LivePanelReload)->Unit(benchmark::kMicrosecond);

// The two parents are declared before the button lists, so the buttons are destroyed first and
// detach from parents that still exist.
void BM_TextButtonsByHand(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    juce::Component songs;
    songs.setSize(200, 600);
    juce::Component presets;
    presets.setSize(300, 600);
    std::vector<std::unique_ptr<juce::TextButton>> songButtons;
    std::vector<std::unique_ptr<juce::TextButton>> presetButtons;
    // Mirrors a reload: drop the old buttons, make new ones, stack them and size the parent to
    // fit.
    const auto fill = [](juce::Component& parent, std::vector<std::unique_ptr<juce::TextButton>>& buttons, int count,
                         const char* prefix, int on) {
        // All buttons are detached in one go before clear destroys them.
        parent.removeAllChildren();
        buttons.clear();
        for (int i = 0; i < count; ++i)
        {
            auto button = std::make_unique<juce::TextButton>(prefix + juce::String(i));
            button->setClickingTogglesState(true);
            // Rows are 60 pixels high, so button 2 starts at 120.
            button->setBounds(0, 60 * i, parent.getWidth(), 60);
            // Exactly one button is on. The calls below pass 0 for the songs and 2 for the
            // presets, the same choice as row 3 in the panel's lists.
            button->setToggleState(i == on, juce::dontSendNotification);
            parent.addAndMakeVisible(button.get());
            buttons.push_back(std::move(button));
        }
        // The height follows the count: 128 presets make a parent of 7,680 pixels.
        parent.setSize(parent.getWidth(), 60 * count);
    };
    for (auto _ : state)
    {
        fill(songs, songButtons, kSongs, "Song ", 0);
        fill(presets, presetButtons, kPresetsOfSongShown, "Preset ", 2);
    }
    // 20 songs and 128 presets give 148 items, the figure to hold against the panel's own counter.
    state.counters["items"] = static_cast<double>(songButtons.size() + presetButtons.size());
}
BENCHMARK(BM_TextButtonsByHand)->Unit(benchmark::kMicrosecond);

// What the panel does now: the same lists, song, width and scale skip the build.
void BM_LivePanelLayoutPassUnchanged(benchmark::State& state)
{
    SLiveBench bench;
    if (!bench.Ready(state))
        return;
    // Taken after the fixture's first load, so that build is left out. The counter reports only
    // builds made by the timed passes, and 0 means that each one was skipped.
    const int builds = bench.mPanel->GetBuildCount();
    for (auto _ : state)
        bench.mPanel->LayoutChildren();
    state.counters["builds"] = static_cast<double>(bench.mPanel->GetBuildCount() - builds);
}
BENCHMARK(BM_LivePanelLayoutPassUnchanged)->Unit(benchmark::kMicrosecond);

// The pass rebuilding every time: the base layout, then the whole reload.
void BM_LivePanelLayoutPassRebuildingEveryTime(benchmark::State& state)
{
    SLiveBench bench;
    if (!bench.Ready(state))
        return;
    // The layout pass finds nothing changed, so each round costs that pass plus one full reload.
    for (auto _ : state)
    {
        bench.mPanel->LayoutChildren();
        bench.mPanel->OnPlaylistsChanged();
    }
}
BENCHMARK(BM_LivePanelLayoutPassRebuildingEveryTime)->Unit(benchmark::kMicrosecond);
} // namespace PlaylistLiveBench
