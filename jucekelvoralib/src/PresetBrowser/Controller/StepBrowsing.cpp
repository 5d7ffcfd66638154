// Step-wise browsing without the mouse: the result cursor and its deferred load, the live
// playlist's cursor and selection, the hardware's browse entry points and the short texts
// of the hardware display.

#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

namespace JuceKelvoraLib
{
namespace
{
using Rows = std::vector<SPlaylistRow>;

bool IsPresetRow(const Rows& rows, int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < rows.size() && !rows[static_cast<size_t>(index)].mIsPlaylist;
}

const SPlaylist* PlaylistAt(const PlaylistController& playlists, int32_t index)
{
    const auto& lists = playlists.mPlaylists;
    return index >= 0 && static_cast<size_t>(index) < lists.size() ? &lists[static_cast<size_t>(index)] : nullptr;
}

std::string PlaylistName(const PlaylistController& playlists, int32_t index)
{
    const SPlaylist* playlist = PlaylistAt(playlists, index);
    return playlist != nullptr ? playlist->mName : std::string();
}

// The playlist whose header comes last at or before the row; -1 when none.
int32_t PlaylistOfRow(const PlaylistController& playlists, int32_t row)
{
    const Rows& rows = playlists.mRows;
    for (int32_t i = std::min<int32_t>(row, static_cast<int32_t>(rows.size()) - 1); i >= 0; --i)
        if (rows[static_cast<size_t>(i)].mIsPlaylist)
            return rows[static_cast<size_t>(i)].mPlaylist.mIdx;
    return -1;
}

// A header row of another playlist than the one named, with presets to step to.
bool IsOtherFilledHeader(const PlaylistController& playlists, int32_t row, const std::string& currentName)
{
    const Rows& rows = playlists.mRows;
    if (row < 0 || static_cast<size_t>(row) >= rows.size() || !rows[static_cast<size_t>(row)].mIsPlaylist)
        return false;
    const SPlaylist& playlist = rows[static_cast<size_t>(row)].mPlaylist;
    return playlist.mName != currentName && !playlist.mPresets.empty();
}

// The browse row moves: every view selects it, then brings it into sight.
void MoveBrowseRow(PlaylistController& playlists, int32_t row)
{
    playlists.mBrowseRow = row;
    for (PlaylistController::IView* view : playlists.GetViews())
        view->SetSelectedRow(row);
    if (row >= 0 && static_cast<size_t>(row) < playlists.mRows.size())
        for (PlaylistController::IView* view : playlists.GetViews())
            view->AutoScrollToIndex(row);
}

// Selects (and loads) the row after the header of the first playlist with presets that
// next() yields; nothing when there is none.
template <typename Next>
void SelectFirstFilledPlaylist(PlaylistController& playlists, int32_t from, Next next)
{
    for (int32_t playlist = from; PlaylistAt(playlists, playlist) != nullptr; playlist = next(playlist))
    {
        if (PlaylistAt(playlists, playlist)->mPresets.empty())
            continue;
        const int32_t header = playlists.FindHeaderRow(playlist);
        if (header != -1 && header + 1 < static_cast<int32_t>(playlists.mRows.size()))
            playlists.SelectPreset(header + 1, false, false);
        return;
    }
}
} // namespace

std::pair<std::string, std::string> PresetBrowserController::SetPendingEntry(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= mModel.mEntries.size())
        return {};
    mModel.mPendingIndex = index;
    const PresetDataId& id = mModel.mEntries[static_cast<size_t>(index)].id;
    return {GetInstrumentName(id), id.mName};
}

void PresetBrowserController::StepPlaylistCursor(int32_t step)
{
    const Rows& items = mPlaylistController->mRows;
    const int32_t count = static_cast<int32_t>(items.size());
    const int32_t cursor = mPlaylistController->mBrowseRow;
    if (step > 0)
    {
        for (int32_t i = std::max(cursor + 1, 0); i < count; ++i)
            if (IsPresetRow(items, i))
            {
                MoveBrowseRow(*mPlaylistController, i);
                return;
            }
    }
    else if (step < 0 && cursor > 0)
    {
        for (int32_t i = std::min(cursor, count) - 1; i >= 0; --i)
            if (IsPresetRow(items, i))
            {
                MoveBrowseRow(*mPlaylistController, i);
                return;
            }
    }
}

std::string PresetBrowserController::DescribePlaylistItem() const
{
    if (mPlaylistController == nullptr)
        return {};
    const Rows& rows = mPlaylistController->mRows;
    const int32_t cursor = mPlaylistController->mBrowseRow;
    if (!IsPresetRow(rows, cursor))
        return {};
    const SPlaylistPreset& preset = rows[static_cast<size_t>(cursor)].mPreset;
    return std::to_string(preset.mIdx) + " - " + preset.mName;
}

std::pair<std::string, std::string> PresetBrowserController::StepSelection(int32_t step)
{
    if (IsPlaylistLiveViewActive() && mPlaylistController != nullptr)
    {
        StepPlaylistCursor(step);
        const int32_t playlist = PlaylistOfRow(*mPlaylistController, mPlaylistController->mBrowseRow);
        const auto& playlists = mPlaylistController->mPlaylists;
        const std::string group = playlist >= 0 && static_cast<size_t>(playlist) < playlists.size()
                                      ? playlists[static_cast<size_t>(playlist)].mName
                                      : std::string();
        return {group, DescribePlaylistItem()};
    }
    int32_t cursor = mModel.mPendingIndex;
    if (cursor < 0)
    {
        cursor = FindEntryIndex(mModel.mCurrentPresetId, mModel.mSelectedIndex);
        if (cursor == -1)
            cursor = 0;
    }
    const int32_t count = static_cast<int32_t>(mModel.mEntries.size());
    if (count == 0)
        return {};
    std::pair<std::string, std::string> texts;
    int32_t index = cursor;
    for (int32_t attempt = 0; attempt < count; ++attempt)
    {
        index = ((index + step) % count + count) % count;
        texts = SetPendingEntry(index);
        if (!texts.first.empty())
            break;
    }
    if (mBrowserView != nullptr)
        mBrowserView->ShowResultRow(index);
    return texts;
}

void PresetBrowserController::TogglePendingTimer(int milliseconds)
{
    if (isTimerRunning(kPendingEntryTimer))
        stopTimer(kPendingEntryTimer);
    else
        startTimer(kPendingEntryTimer, milliseconds);
}

void PresetBrowserController::StepSelectionDeferred(int32_t step, bool immediate)
{
    StepSelection(step);
    TogglePendingTimer(immediate ? 10 : 1000);
}

void PresetBrowserController::LoadBrowsedSelection()
{
    if (IsPlaylistLiveViewActive() && mPlaylistController != nullptr)
    {
        const int32_t cursor = mPlaylistController->mBrowseRow;
        if (IsPresetRow(mPlaylistController->mRows, cursor))
            mPlaylistController->SelectPreset(cursor, false, false);
        return;
    }
    TogglePendingTimer(10);
}

bool PresetBrowserController::IsBrowsingBlocked() const
{
    return mToolbar != nullptr && mToolbar->IsPopupShowing();
}

bool PresetBrowserController::WalkPlaylistSelection(int32_t direction)
{
    PlaylistController* playlists = mPlaylistController.get();
    if (playlists == nullptr || playlists->mCurrentRow == -1)
        return false;
    const Rows& rows = playlists->mRows;
    const int32_t count = static_cast<int32_t>(rows.size());
    for (int32_t i = playlists->mCurrentRow + direction; i >= 0 && i < count; i += direction)
    {
        if (!rows[static_cast<size_t>(i)].mIsPlaylist)
        {
            playlists->SelectPreset(i, false, false);
            break;
        }
        playlists->mCurrentRow = i;
    }
    return true;
}

bool PresetBrowserController::OnPlaylistKeyPressed(EPlaylistKey key)
{
    if (key == EPlaylistKey::kOther)
        return false;
    return WalkPlaylistSelection(key == EPlaylistKey::kDown ? 1 : -1);
}

bool PresetBrowserController::KeepUntilListed(std::function<void()> step)
{
    // The task stays valid after its closing steps until the update timer has refreshed the
    // lists from what it wrote.
    const bool awaited = mClaimPending || mWaitingForUpdate.load() || mUpdateTask.valid() || mListsReading.valid();
    if (!awaited || !mModel.mEntries.empty())
        return false;
    mStepsKeptUntilListed.push_back(std::move(step));
    return true;
}

void PresetBrowserController::RunStepsKeptUntilListed()
{
    // The lists being read run them when they come.
    if (mStepsKeptUntilListed.empty() || mListsReading.valid())
        return;
    std::vector<std::function<void()>> steps;
    steps.swap(mStepsKeptUntilListed);
    // The current preset's entry could not be looked up before the update registered it:
    // the steps go from it, as they would have on a listed library.
    SelectEntryOfCurrentPreset(0);
    for (const std::function<void()>& step : steps)
        step();
}

void PresetBrowserController::BrowseStep(int32_t step, bool plain)
{
    if (KeepUntilListed([this, step, plain] { BrowseStep(step, plain); }))
        return;
    const bool jump = !plain && mBrowsingKeysActive;
    if (IsPlaylistLiveViewActive() && mPlaylistController != nullptr)
    {
        if (jump)
            JumpPlaylist(step);
        else
            WalkPlaylistSelection(step);
        return;
    }
    if (jump)
    {
        if (mCurrentBrowseNode == nullptr || mCurrentBrowseNode->parent == nullptr)
            return;
        mCurrentBrowseNode->currentIndex = -1;
        HighlightBrowseNode();
        mCurrentBrowseNode = mCurrentBrowseNode->parent;
        StepBrowseNode(step);
        EnterBrowseNode();
        return;
    }
    StepSelection(step);
    TogglePendingTimer(10);
}

void PresetBrowserController::JumpPlaylist(int32_t step)
{
    PlaylistController& playlists = *mPlaylistController;
    const int32_t count = static_cast<int32_t>(playlists.mPlaylists.size());
    const int32_t selected = playlists.mCurrentRow;
    const int32_t current = selected < 0 ? -1 : PlaylistOfRow(playlists, selected);
    if (step > 0)
    {
        int32_t from = current < 0 ? 0 : current + 1;
        if (from >= count)
            from = 0;
        SelectFirstFilledPlaylist(playlists, from, [](int32_t playlist) { return playlist + 1; });
        return;
    }
    // Before the first playlist, the last one.
    const int32_t from = (current > 0 ? current : count) - 1;
    SelectFirstFilledPlaylist(playlists, from, [](int32_t playlist) { return playlist - 1; });
}

void PresetBrowserController::StepPlaylistGroup(int32_t step)
{
    PlaylistController& playlists = *mPlaylistController;
    const Rows& items = playlists.mRows;
    const int32_t count = static_cast<int32_t>(items.size());
    const int32_t cursor = playlists.mBrowseRow;
    const std::string currentName = PlaylistName(playlists, PlaylistOfRow(playlists, cursor));
    if (step > 0)
    {
        const int32_t playlistCount = static_cast<int32_t>(playlists.mPlaylists.size());
        if (playlistCount == 0)
            return;
        const int32_t lastHeader = playlists.FindHeaderRow(playlistCount - 1);
        if (lastHeader == -1 || cursor >= lastHeader)
            return;
        for (int32_t row = std::max(cursor + 1, 0); row < count; ++row)
            if (IsOtherFilledHeader(playlists, row, currentName))
            {
                if (IsPresetRow(items, row + 1))
                    MoveBrowseRow(playlists, row + 1);
                return;
            }
        return;
    }
    if (step < 0 && cursor > 0)
    {
        for (int32_t row = std::min(cursor, count) - 1; row >= 0; --row)
            if (IsOtherFilledHeader(playlists, row, currentName))
            {
                MoveBrowseRow(playlists, IsPresetRow(items, row + 1) ? row + 1 : row);
                return;
            }
        MoveBrowseRow(playlists, -1);
    }
}

void PresetBrowserController::BrowsePrevious(bool plain)
{
    BrowseStep(-1, plain);
}

void PresetBrowserController::BrowseNext(bool plain)
{
    BrowseStep(1, plain);
}

PresetBrowserController::SBrowseDisplay PresetBrowserController::StepBrowseGroup(int32_t step)
{
    if (IsPlaylistLiveViewActive() && mPlaylistController != nullptr)
    {
        StepPlaylistGroup(step);
        const std::pair<std::string, std::string> texts = StepSelection(0);
        return {DescribePlaylistItem(), texts.first, false};
    }
    StepBrowseNode(step);
    return GetBrowseNodeDisplay();
}

PresetBrowserController::SBrowseDisplay PresetBrowserController::EnterBrowseGroup()
{
    if (IsPlaylistLiveViewActive() && mPlaylistController != nullptr)
    {
        LoadBrowsedSelection();
        const std::pair<std::string, std::string> texts = StepSelection(0);
        return {DescribePlaylistItem(), texts.first, false};
    }
    EnterBrowseNode();
    return GetBrowseNodeDisplay();
}

std::pair<std::string, std::string> PresetBrowserController::BeginPresetBrowsing()
{
    mBrowsingKeysActive = false;
    if (mCurrentBrowseNode != nullptr)
    {
        mCurrentBrowseNode->currentIndex = -1;
        HighlightBrowseNode();
        mCurrentBrowseNode = nullptr;
    }
    if (IsPlaylistLiveViewActive() && mPlaylistController != nullptr)
        return DescribePlaylistSelection(*mPlaylistController);
    // The hardware row that asked shows the texts: the display is written once.
    const std::pair<std::string, std::string> texts = StepSelection(0);
    if (mPresetManager != nullptr)
        mPresetManager->SetHardwareFilterMode(1.0f);
    return texts;
}

PresetBrowserController::SBrowseDisplay PresetBrowserController::BeginFilterBrowsing()
{
    mBrowsingKeysActive = true;
    if (IsPlaylistLiveViewActive() && mPlaylistController != nullptr)
    {
        const std::pair<std::string, std::string> texts = StepSelection(0);
        return {DescribePlaylistItem(), texts.first, false};
    }
    LeaveBrowseNode();
    SBrowseDisplay display = GetBrowseNodeDisplay();
    if (mPresetManager != nullptr)
        mPresetManager->SetHardwareFilterMode(0.0f);
    return display;
}

std::pair<std::string, std::string> PresetBrowserController::DescribePlaylistSelection(
    const PlaylistController& playlists)
{
    const int32_t selected = playlists.mCurrentRow;
    if (selected == -1)
        return {};
    if (selected < 0)
        return {"", "No preset"};
    const int32_t playlist = PlaylistOfRow(playlists, selected);
    if (playlist == -1)
        return {"", "No preset"};
    const std::string name = PlaylistName(playlists, playlist);
    if (!IsPresetRow(playlists.mRows, selected))
        return {name, "No preset"};
    const std::string& path = playlists.mRows[static_cast<size_t>(selected)].mPreset.mFilePath;
    const size_t slash = path.rfind('/');
    return {name, slash == std::string::npos ? path : path.substr(slash + 1)};
}

std::string PresetBrowserController::GetDisplayTitle(const std::string& /*instrumentName*/)
{
    return "Preset";
}

std::string PresetBrowserController::GetCurrentPresetDisplayText()
{
    const PresetDataId id = GetCurrentPresetId();
    return GetDisplayTitle(GetInstrumentName(id)) + ":\n" + "*" + id.mName;
}

std::string PresetBrowserController::GetBrowseDisplayText(const std::string& group, const std::string& item)
{
    return GetDisplayTitle(group) + ":\n" + (item == GetCurrentPresetId().mName ? "*" : " ") + item;
}
} // namespace JuceKelvoraLib
