// The playlist view's rebuild: 20 playlists of 128 presets (2,580 rows) made into item buttons
// and stacked, against 2,580 juce::TextButton created and laid out by a hand-written loop,
// timed in the same run. And one pointer move of a preset drag over those rows (the row under
// the pointer, its playlist's room, the highlight and the line), against a hand-written linear
// scan of the same item bounds.

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistComponent.h"
#include "jucekelvoralib/src/widgets/lists/EditableButton.h"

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
        juce::MessageManager::getInstance();
        mFolder = std::filesystem::temp_directory_path() / ("vexo_playlist_bench_" + std::to_string(::getpid()));
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
        mController = std::make_unique<PresetBrowserController>(
            (mFolder / "db.db3").string(), &mManager,
            std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)});
        mController->Initialize(false, false, false);
        mManager.mBrowser = mController.get();
        mController->CreatePlaylistController();
        // The rows as the controller flattens them; the view reads nothing else.
        PlaylistController& playlists = *mController->GetPlaylistControllerObject();
        for (int p = 0; p < kBenchPlaylists; ++p)
        {
            SPlaylist playlist;
            playlist.mIdx = p;
            playlist.mName = "Song " + std::to_string(p);
            for (int i = 0; i < kBenchPresetsEach; ++i)
                playlist.mPresets.push_back({i, "/Bench/" + std::to_string(p) + "/" + std::to_string(i),
                                             "Preset " + std::to_string(i)});
            playlists.mPlaylists.push_back(playlist);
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
        }
        mView = std::make_unique<PlaylistComponent>("Playlists Filter", mManager, playlists, 0u);
        mView->setBounds(0, 0, 220, kPlaylistRowHeight);
    }
    ~SPlaylistBench()
    {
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
    static SPlaylistBench bench;
    return bench;
}

void BM_PlaylistViewBuildItems(benchmark::State& state)
{
    SPlaylistBench& bench = Bench();
    for (auto _ : state)
    {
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
            parent.addAndMakeVisible(*button);
            button->setBounds(0, i * kPlaylistRowHeight, 220, kPlaylistRowHeight);
            buttons.push_back(std::move(button));
        }
        parent.setSize(220, rows * kPlaylistRowHeight);
        benchmark::DoNotOptimize(buttons.data());
        parent.removeAllChildren();
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_PlaylistHandWrittenTextButtons)->Unit(benchmark::kMillisecond);
// A result list dragging some presets. The playlists are full: a drag of none fits (the
// highlight and the line follow the pointer), a drag of three is refused at every row.
class BenchDragSource : public juce::Component, public IPresetDragSource
{
public:
    explicit BenchDragSource(int count) : mCount(count) {}
    std::vector<PresetData> GetDraggedPresets() override { return std::vector<PresetData>(static_cast<size_t>(mCount)); }
    int GetDraggedPresetCount() override { return mCount; }
    int mCount;
};

// The pointer's heights over the rows, spread so that successive moves land on other rows.
std::vector<int> PointerHeights(int rows)
{
    std::vector<int> heights;
    for (int i = 0; i < 997; ++i)
        heights.push_back(((i * 7919) % rows) * kPlaylistRowHeight + kPlaylistRowHeight / 4 + (i % 2) * 10);
    return heights;
}

void BM_PlaylistViewItemDragMove(benchmark::State& state)
{
    SPlaylistBench& bench = Bench();
    if (bench.mView->GetItemCount() == 0)
        bench.mView->BuildItems();
    BenchDragSource source(static_cast<int>(state.range(0)));
    const std::vector<int> heights = PointerHeights(bench.mView->GetItemCount());
    size_t next = 0;
    for (auto _ : state)
    {
        const juce::DragAndDropTarget::SourceDetails details(juce::var("DRAG_RESULT_ROWS"), &source,
                                                             {10, heights[next]});
        next = (next + 1) % heights.size();
        bench.mView->itemDragMove(details);
        benchmark::DoNotOptimize(bench.mView->GetDropTargetRow());
    }
    state.counters["rows"] = static_cast<double>(bench.mView->GetItemCount());
}
BENCHMARK(BM_PlaylistViewItemDragMove)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);

// The yardstick: the same item bounds scanned for the row under the pointer, then back to its
// header and on to the next header for the playlist's room.
void BM_PlaylistHandWrittenDragScan(benchmark::State& state)
{
    SPlaylistBench& bench = Bench();
    if (bench.mView->GetItemCount() == 0)
        bench.mView->BuildItems();
    std::vector<juce::Rectangle<int>> bounds;
    std::vector<bool> headers;
    for (int row = 0; row < bench.mView->GetItemCount(); ++row)
    {
        bounds.push_back(bench.mView->GetItem(row)->getBounds());
        headers.push_back(bench.mView->IsHeaderItem(row));
    }
    const std::vector<int> heights = PointerHeights(static_cast<int>(bounds.size()));
    size_t next = 0;
    int target = -1;
    for (auto _ : state)
    {
        const juce::Point<int> at(10, heights[next]);
        next = (next + 1) % heights.size();
        int row = -1;
        for (size_t i = 0; i < bounds.size() && row < 0; ++i)
            if (bounds[i].contains(at))
                row = at.y < bounds[i].getCentreY() ? static_cast<int>(i) - 1 : static_cast<int>(i);
        int header = row;
        while (header > 0 && !headers[static_cast<size_t>(header)])
            --header;
        int end = header + 1;
        while (end < static_cast<int>(headers.size()) && !headers[static_cast<size_t>(end)])
            ++end;
        target = row >= 0 && end - header - 1 + state.range(0) <= kBenchPresetsEach ? header : -1;
        benchmark::DoNotOptimize(target);
    }
    state.counters["rows"] = static_cast<double>(bounds.size());
}
BENCHMARK(BM_PlaylistHandWrittenDragScan)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);
} // namespace
