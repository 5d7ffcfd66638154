// Step-wise browsing without the mouse: the result cursor and its deferred load, the hardware's
// browse entry points and the short texts of the hardware display; the live playlist's cursor
// is the browse cursor's (BrowseCursor.cpp).

#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

namespace JuceKelvoraLib
{

// Stepping moves mPendingIndex, a cursor kept apart from the current preset, and a timer serves
// the deferred load. While the playlist live view is active and a playlist controller exists, the
// browse entry points hand over to mCursor; otherwise they act on the result rows or, with the
// filter keys active, on the browse nodes. Steps that come before the library is listed are kept
// and replayed by RunStepsKeptUntilListed.
std::pair<std::string, std::string> PresetBrowserController::SetPendingEntry(int32_t index)
{
    // An index out of range gives two empty texts and leaves the pending row as it was.
    if (index < 0 || static_cast<size_t>(index) >= mModel.mEntries.size())
        return {};
    mModel.mPendingIndex = index;
    const PresetDataId id = mModel.mEntries.Entry(static_cast<size_t>(index)).id;
    return {GetInstrumentName(id), id.mName};
}

std::pair<std::string, std::string> PresetBrowserController::StepSelection(int32_t step)
{
    if (IsPlaylistLiveViewActive() && mPlaylistController != nullptr)
    {
        return mCursor.StepCursor(step);
    }
    // The pending row comes first, so repeated steps add up. Without one, the walk starts at the
    // current preset, or at row 0 if that preset is not listed.
    int32_t cursor = mModel.mPendingIndex;
    if (cursor < 0)
    {
        cursor = FindEntryIndex(mModel.mCurrentPresetId, mModel.mSelectedIndex);
        if (cursor == -1)
            cursor = 0;
    }
    const int32_t count = static_cast<int32_t>(mModel.mEntries.size());
    // Must come before the loop arithmetic, which divides by the count.
    if (count == 0)
        return {};
    std::pair<std::string, std::string> texts;
    int32_t index = cursor;
    for (int32_t attempt = 0; attempt < count; ++attempt)
    {
        // The second addition keeps the result from being negative: with five entries, a step of
        // -1 from row 0 gives -1, then 4. Rows without an instrument name are passed over, for at
        // most as many tries as there are entries. A step of 0 stays on the row and only fetches
        // its texts.
        index = ((index + step) % count + count) % count;
        texts = SetPendingEntry(index);
        if (!texts.first.empty())
            break;
    }
    if (mViews.mBrowserView != nullptr)
        mViews.mBrowserView->ShowResultRow(index);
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
    // In the live view the cursor's row is selected at once, without the timer.
    if (IsPlaylistLiveViewActive() && mPlaylistController != nullptr)
    {
        mCursor.SelectCursorRow();
        return;
    }
    TogglePendingTimer(10);
}

bool PresetBrowserController::IsBrowsingBlocked() const
{
    return mViews.mToolbar != nullptr && mViews.mToolbar->IsPopupShowing();
}

bool PresetBrowserController::OnPlaylistKeyPressed(EPlaylistKey key)
{
    if (key == EPlaylistKey::kOther)
        return false;
    // Any key other than kOther and kDown walks upwards.
    return mCursor.WalkPlaylistSelection(key == EPlaylistKey::kDown ? 1 : -1);
}

bool PresetBrowserController::KeepUntilListed(std::function<void()> step)
{
    // The task stays valid after its closing steps until the update timer has refreshed the
    // lists from what it wrote.
    const bool awaited = mUpdate.IsListingAwaited();
    // A step is kept only while a listing is awaited and there are no entries yet. True tells the
    // caller that the step has been put aside and must not be carried out now.
    if (!awaited || !mModel.mEntries.empty())
        return false;
    mFirstLists.mStepsKeptUntilListed.push_back(std::move(step));
    return true;
}

void PresetBrowserController::RunStepsKeptUntilListed()
{
    // The lists being read run them when they come.
    if (mFirstLists.mStepsKeptUntilListed.empty() || mUpdate.IsReadingLists())
        return;
    std::vector<std::function<void()>> steps;
    // The steps are moved out before they run, because a replayed BrowseStep may keep itself
    // again. Adding to the list while looping over it would invalidate the loop; this way it waits
    // for the next run.
    steps.swap(mFirstLists.mStepsKeptUntilListed);
    // The current preset's entry could not be looked up before the update registered it:
    // the steps go from it, as they would have on a listed library.
    SelectEntryOfCurrentPreset(0);
    for (const std::function<void()>& step : steps)
        step();
}

void PresetBrowserController::BrowseStep(int32_t step, bool plain)
{
    // The replay calls this method anew, so whether it jumps is decided by the filter key state at
    // that time.
    if (KeepUntilListed([this, step, plain] { BrowseStep(step, plain); }))
        return;
    const bool jump = !plain && mWalk.mBrowsingKeysActive;
    if (IsPlaylistLiveViewActive() && mPlaylistController != nullptr)
    {
        if (jump)
            mCursor.JumpPlaylist(step);
        else
            mCursor.WalkPlaylistSelection(step);
        return;
    }
    if (jump)
    {
        // A node without a parent has no neighbours to jump to.
        if (mWalk.mCurrentBrowseNode == nullptr || mWalk.mCurrentBrowseNode->parent == nullptr)
            return;
        // The index is reset and the highlight refreshed while this node is still the current one.
        // Only then does the walk go up to the parent, step there and enter the node it arrives
        // at.
        mWalk.mCurrentBrowseNode->currentIndex = -1;
        HighlightBrowseNode();
        mWalk.mCurrentBrowseNode = mWalk.mCurrentBrowseNode->parent;
        StepBrowseNode(step);
        EnterBrowseNode();
        return;
    }
    StepSelection(step);
    TogglePendingTimer(10);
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
        mCursor.StepPlaylistGroup(step);
        // A step of 0 moves nothing further: it fetches the texts of the row the group step
        // arrived at, of which only the first is used.
        const std::pair<std::string, std::string> texts = StepSelection(0);
        return {mCursor.DescribePlaylistItem(), texts.first, false};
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
        return {mCursor.DescribePlaylistItem(), texts.first, false};
    }
    EnterBrowseNode();
    return GetBrowseNodeDisplay();
}

std::pair<std::string, std::string> PresetBrowserController::BeginPresetBrowsing()
{
    mWalk.mBrowsingKeysActive = false;
    if (mWalk.mCurrentBrowseNode != nullptr)
    {
        // The node's index is reset and the highlight refreshed before the pointer is dropped,
        // since afterwards the node can no longer be reached through it.
        mWalk.mCurrentBrowseNode->currentIndex = -1;
        HighlightBrowseNode();
        mWalk.mCurrentBrowseNode = nullptr;
    }
    // Returns before the hardware filter mode is set, so browsing a live playlist leaves that mode
    // alone.
    if (IsPlaylistLiveViewActive() && mPlaylistController != nullptr)
        return BrowseCursor::DescribePlaylistSelection(*mPlaylistController);
    // The hardware row that asked shows the texts: the display is written once.
    const std::pair<std::string, std::string> texts = StepSelection(0);
    if (mPresetManager != nullptr)
        mPresetManager->SetHardwareFilterMode(1.0f);
    return texts;
}

PresetBrowserController::SBrowseDisplay PresetBrowserController::BeginFilterBrowsing()
{
    mWalk.mBrowsingKeysActive = true;
    if (IsPlaylistLiveViewActive() && mPlaylistController != nullptr)
    {
        const std::pair<std::string, std::string> texts = StepSelection(0);
        return {mCursor.DescribePlaylistItem(), texts.first, false};
    }
    // Left first, so that the display describes the node arrived at.
    LeaveBrowseNode();
    SBrowseDisplay display = GetBrowseNodeDisplay();
    if (mPresetManager != nullptr)
        mPresetManager->SetHardwareFilterMode(0.0f);
    return display;
}

std::string PresetBrowserController::GetDisplayTitle(const std::string& /*instrumentName*/)
{
    // The instrument name is not used: the display texts built here start with "Preset:" for any
    // instrument.
    return "Preset";
}

std::string PresetBrowserController::GetCurrentPresetDisplayText()
{
    const PresetDataId id = GetCurrentPresetId();
    return GetDisplayTitle(GetInstrumentName(id)) + ":\n" + "*" + id.mName;
}

std::optional<IPresetBrowserController::SLoadedPresetDisplay> PresetBrowserController::DescribeLoadedPresetForDisplay()
{
    if (IsPlaylistLiveViewActive() && mPlaylistController != nullptr)
    {
        auto [group, item] = BrowseCursor::DescribePlaylistSelection(*mPlaylistController);
        // The leading flag tells which fields are filled: group and item when it is true, the
        // single text when it is false.
        return SLoadedPresetDisplay{true, std::move(group), std::move(item), std::string()};
    }
    return SLoadedPresetDisplay{false, std::string(), std::string(), GetCurrentPresetDisplayText()};
}

std::string PresetBrowserController::GetBrowseDisplayText(const std::string& group, const std::string& item)
{
    // The star goes by the name alone, so a preset of the same name in another pack gets it too.
    // Otherwise a blank takes its place, so the name starts at the same position.
    return GetDisplayTitle(group) + ":\n" + (item == GetCurrentPresetId().mName ? "*" : " ") + item;
}

std::string PresetBrowserController::DescribePlaylistItem() const
{
    return mCursor.DescribePlaylistItem();
}

std::pair<std::string, std::string> PresetBrowserController::DescribePlaylistSelection(
    const PlaylistController& playlists)
{
    return BrowseCursor::DescribePlaylistSelection(playlists);
}

std::string PresetBrowserController::UpdateHardwareDisplay()
{
    const std::string text = GetCurrentPresetDisplayText();
    if (mPresetManager != nullptr)
        mPresetManager->ShowOnHardwareDisplay(text);
    // The text is returned even when there is no preset manager to show it.
    return text;
}
} // namespace JuceKelvoraLib
