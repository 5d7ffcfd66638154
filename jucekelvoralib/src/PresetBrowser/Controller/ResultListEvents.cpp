// The result list's and its header's events turned into loads, usage counters, the sort
// state and its preferences, the toolbar's steps to the next or previous preset, and the
// result list's row, focus and keys as the views and the hardware reach them.

#include "jucekelvoralib/src/PresetBrowser/Model/BrowserViewInterfaces.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserTexts.h"
#include "jucekelvoralib/src/PresetBrowser/Filters/ResultColumns.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

namespace JuceKelvoraLib
{
// Clicks and header events arrive here and change the sort state in mList, which is stored as
// preferences and applied through Refilter. The steps to the next or previous preset either go to
// the playlist controller or search the result entries and end in MakeEntryCurrent, which writes
// the current id, path and index together and loads nothing itself. The view and the preset
// manager may be null and are checked before use.
void PresetBrowserController::OnRowClicked(int32_t row, bool /*doubleClick*/)
{
    LoadEntry(row);
    if (mPresetManager == nullptr)
        return;
    mPresetManager->IncrementStatistic("Preset", "Clicked");
    // Reads the current preset only after LoadEntry has run, so the order of the two matters for
    // what is counted.
    mPresetManager->IncrementStatistic("Preset", "[Clicked] " + mModel.mCurrentPresetId.ToDisplayString());
}

void PresetBrowserController::OnSelectionChanged(const std::vector<int32_t>& /*rows*/)
{
    NotifySelectionChanged();
}

void PresetBrowserController::NotifySelectionChanged()
{
    if (mViews.mBrowserView != nullptr)
        mViews.mBrowserView->UpdateSelectionInfo();
}

// The record already carries the flag the click produced. A click on an unmarked row brings true:
// a refused write puts false back on the row, an accepted one stores true.
void PresetBrowserController::OnFavoriteClicked(int32_t row, const SBrowserRow& record)
{
    if (RefuseWhileReadOnly("The heart of \"" + record.mName + "\""))
    {
        // The list changed the mark at the click: it goes back to what the library holds.
        if (mViews.mBrowserView != nullptr && row >= 0 && static_cast<size_t>(row) < mModel.mEntries.size())
            mViews.mBrowserView->SetResultRowFavorite(mModel.mEntries.Key(static_cast<size_t>(row)), !record.mFavorite);
        return;
    }
    WriteEntryFavorite(row, record.mFavorite);
}

// Order and direction are copied as a pair. Call this before mSortOrder is overwritten, or the
// order to be remembered is lost.
void PresetBrowserController::SaveSortOrderAsSecondary()
{
    mList.mSecondarySortOrder = mList.mSortOrder;
    mList.mSecondarySortDescending = mList.mSortDescending;
}

void PresetBrowserController::KeepSortOrder()
{
    if (mPresetManager != nullptr)
        mPresetManager->SetPreferenceFloat(
            kPrefResultListSort, ResultColumns::StoredSort(mList.mSortOrder, mList.mSortDescending), true);
}

void PresetBrowserController::OnColumnTypeChanged(uint64_t column, uint64_t typeIndex, bool refresh)
{
    using namespace ResultColumns;
    // Only the typed column has a choice of type that matters here; events for other columns
    // change nothing.
    if (column != kTypedColumn)
        return;
    if (mPresetManager != nullptr)
        mPresetManager->SetPreferenceFloat(kPrefResultListColumn2Type, static_cast<float>(typeIndex), true);
    // The sort value depends on the type the column shows. If the list is sorted by this column,
    // the order has to follow the new type, or it would still sort by a value the column no longer
    // shows. The direction is kept.
    const int32_t order = SortValueOfColumn(kTypedColumn, typeIndex);
    if (IsKeyOfColumn(mList.mSortOrder, kTypedColumn))
    {
        mList.mSortOrder = order;
        KeepSortOrder();
    }
    else if (IsKeyOfColumn(mList.mSecondarySortOrder, kTypedColumn))
        mList.mSecondarySortOrder = order;
    Refilter(refresh, true);
}

void PresetBrowserController::OnSortColumnChanged(uint64_t column, uint64_t typeIndex, bool ascending)
{
    // The saved order keeps the last of the other group: the name's orders or the columns'.
    const int32_t order = ResultColumns::SortValueOfColumn(column, typeIndex);
    // With the list sorted by name, a click on a column saves the name order as secondary. A click
    // on another column then stays within the column group, so the name order remains the saved
    // one.
    if (ResultColumns::OrdersByName(mList.mSortOrder) != ResultColumns::OrdersByName(order))
        SaveSortOrderAsSecondary();
    mList.mSortOrder = order;
    mList.mSortDescending = !ascending;
    KeepSortOrder();
    if (mViews.mBrowserView != nullptr && mViews.mBrowserView->HasHeader() && mList.mFeaturedFirst)
    {
        // A column sort and the featured ordering exclude each other.
        mViews.mBrowserView->SetFeaturedToggle(false);
        // Passing off skips the branch that would reset the sort order to the name, so the order
        // just chosen survives. Refresh is false because the Refilter below asks for it.
        OnFeaturedToggled(false, false);
    }
    Refilter(true, true);
}

void PresetBrowserController::OnFavoritesToggled(bool on, bool refresh)
{
    mList.mFavoritesFirst = on;
    Refilter(refresh, true);
    // Scrolls only when the marks are switched on, and after the refilter, so that it acts on the
    // new order.
    if (on && mViews.mBrowserView != nullptr && mViews.mBrowserView->HasResultList())
        mViews.mBrowserView->ScrollResultListToTop();
    if (mPresetManager != nullptr)
        // Written now: at close no editor is left to tell a failed write.
        mPresetManager->SetPreferenceFloat(kPrefResultListFavorites, on ? 1.0f : 0.0f, true);
}

void PresetBrowserController::OnFeaturedToggled(bool on, bool refresh)
{
    if (on && mViews.mBrowserView != nullptr && mViews.mBrowserView->HasHeader())
    {
        mViews.mBrowserView->ClearHeaderSelections(-1);
        // An order by name is kept with its direction. Any other order is first saved as
        // secondary, then replaced by the name, ascending.
        if (!ResultColumns::OrdersByName(mList.mSortOrder))
        {
            SaveSortOrderAsSecondary();
            mList.mSortOrder = ResultColumns::kByName;
            mList.mSortDescending = false;
            KeepSortOrder();
        }
    }
    mList.mFeaturedFirst = on;
    Refilter(refresh, true);
    if (on && mViews.mBrowserView != nullptr && mViews.mBrowserView->HasResultList())
        mViews.mBrowserView->ScrollResultListToTop();
    if (mPresetManager != nullptr)
        mPresetManager->SetPreferenceFloat(kPrefResultListFeatured, on ? 1.0f : 0.0f, true);
}

bool PresetBrowserController::IsPlaylistStepping()
{
    // StepPlaylist uses the controller without a check of its own, so it may only be called after
    // this has answered true.
    return mPlaylistController != nullptr && mPlaylistController->mCurrentRow != -1 &&
           !ForcesResultList();
}

void PresetBrowserController::StepPlaylist(int32_t direction)
{
    const std::vector<SPlaylistRow>& rows = mPlaylistController->mRows;
    const int32_t count = static_cast<int32_t>(rows.size());
    // Playlist rows are passed over but become the current row on the way. With a playlist at row
    // 2 and a preset at row 3, a step of 1 from row 1 sets the current row to 2 and then selects
    // 3. The direction must not be 0, or a playlist row would keep the loop from ending.
    for (int32_t i = mPlaylistController->mCurrentRow + direction; i >= 0 && i < count; i += direction)
    {
        if (!rows[static_cast<size_t>(i)].mIsPlaylist)
        {
            mPlaylistController->SelectPreset(i, false, false);
            return;
        }
        mPlaylistController->mCurrentRow = i;
    }
}

// Returns a row of the result list, or -1 when there is none to go to or when the playlist took
// the step.
int32_t PresetBrowserController::SelectNextPreset()
{
    if (IsPlaylistStepping())
    {
        StepPlaylist(1);
        return -1;
    }
    const bool empty = mModel.mEntries.empty();
    if (mModel.mCurrentPresetId.mName.empty() && !empty)
    {
        SelectEntryForward(0);
        return 0;
    }
    // The selected index serves as the hint, so among entries with the same name and pack the step
    // goes on from the selected one.
    const int32_t index = FindEntryIndex(mModel.mCurrentPresetId, mModel.mSelectedIndex);
    // The current preset is not among the entries, for example after filtering: the walk starts
    // again at the top.
    if (index == -1)
    {
        if (empty)
            return -1;
        SelectEntryForward(0);
        return 0;
    }
    if (static_cast<size_t>(index) + 1 < mModel.mEntries.size())
    {
        SelectEntryForward(index + 1);
        // Read back from the model, because entries without a file are skipped: from row 4, with
        // no file at row 5, this returns 6.
        return mModel.mSelectedIndex;
    }
    return -1;
}

int32_t PresetBrowserController::SelectPreviousPreset()
{
    const bool empty = mModel.mEntries.empty();
    if (mModel.mCurrentPresetId.mName.empty() && !empty)
    {
        SelectEntryBackward(0);
        return 0;
    }
    if (IsPlaylistStepping())
    {
        StepPlaylist(-1);
        return -1;
    }
    const int32_t index = FindEntryIndex(mModel.mCurrentPresetId, mModel.mSelectedIndex);
    // Row 0 has no predecessor and falls through to -1; the walk does not wrap.
    if (index > 0 && static_cast<size_t>(index) < mModel.mEntries.size())
    {
        SelectEntryBackward(index - 1);
        return mModel.mSelectedIndex;
    }
    if (index == -1 && !empty)
    {
        SelectEntryBackward(0);
        return 0;
    }
    return -1;
}

void PresetBrowserController::MakeEntryCurrent(int32_t index)
{
    // The index must lie within the entries; it is not checked here, so callers check it first.
    const PresetBrowserEntry entry = mModel.mEntries.Entry(static_cast<size_t>(index));
    // Such an entry is not taken at all: id, path and index stay together as they were.
    if (entry.id.mInstrumentIndex == 0)
        return;
    mModel.mCurrentPresetId = entry.id;
    mModel.mCurrentPresetPath = entry.filePath;
    mModel.mSelectedIndex = index;
    // With no pending row, the next StepSelection starts from this entry and not from an older
    // cursor.
    mModel.mPendingIndex = -1;
}

void PresetBrowserController::SelectEntryForward(int32_t from)
{
    if (from < 0)
        return;
    // If no entry from here on has a file path, the model is left unchanged.
    for (size_t i = static_cast<size_t>(from); i < mModel.mEntries.size(); ++i)
        if (!mModel.mEntries.FilePath(i).empty())
        {
            MakeEntryCurrent(static_cast<int32_t>(i));
            return;
        }
}

void PresetBrowserController::SelectEntryBackward(int32_t from)
{
    if (from < 0 || mModel.mEntries.empty())
        return;
    // A start beyond the end is pulled back: 12 with five entries begins at 4. The counter is
    // signed so that it can pass below 0 and end the loop.
    for (int32_t i = std::min<int32_t>(from, static_cast<int32_t>(mModel.mEntries.size()) - 1); i >= 0; --i)
        if (!mModel.mEntries.FilePath(static_cast<size_t>(i)).empty())
        {
            MakeEntryCurrent(i);
            return;
        }
}

int32_t PresetBrowserController::FindEntryIndex(const PresetDataId& id, int32_t hint) const
{
    const ResultEntries& entries = mModel.mEntries;
    // One entry is reused for the whole search and filled only for rows whose name already
    // matches.
    PresetBrowserEntry scratch;
    // The name first: it tells most rows apart without the rest of their entry.
    const auto same = [&](size_t index) {
        return entries.Name(index) == id.mName && entries.Read(index, scratch).id.mPack == id.mPack;
    };
    // Tried before the scan, which would otherwise return the first of several equal entries.
    if (hint >= 0 && static_cast<size_t>(hint) < entries.size() && same(static_cast<size_t>(hint)))
        return hint;
    for (size_t i = 0; i < entries.size(); ++i)
        if (same(i))
            return static_cast<int32_t>(i);
    return -1;
}

void PresetBrowserController::RefreshFilterPanels()
{
    // The casts give the list one common pointer type. Each controller gets back the flag it
    // already holds, so the shown state is reapplied, not changed.
    for (SmartFilledController* controller :
         {static_cast<SmartFilledController*>(&mCategories.mCharacteristicsController),
          static_cast<SmartFilledController*>(&mCategories.mTypesController),
          static_cast<SmartFilledController*>(&mCategories.mSubtypesController),
          static_cast<SmartFilledController*>(&mCategories.mVariationsController),
          static_cast<SmartFilledController*>(&mCategories.mDesignersController),
          static_cast<SmartFilledController*>(&mCategories.mBanksController),
          static_cast<SmartFilledController*>(&mCategories.mPacksController)})
        controller->SetPanelsShown(controller->mPanelsShown);
}

// Sets the four values only: it neither refilters nor stores a preference, which is left to the
// caller.
void PresetBrowserController::SetSortState(int32_t order, bool descending, int32_t secondary, bool secondaryDescending)
{
    mList.mSortOrder = order;
    mList.mSortDescending = descending;
    mList.mSecondarySortOrder = secondary;
    mList.mSecondarySortDescending = secondaryDescending;
}

bool PresetBrowserController::PassKeyToResultList(int keyCode)
{
    return mViews.mBrowserView != nullptr && mViews.mBrowserView->PassKeyToResultList(keyCode);
}

bool PresetBrowserController::HasResultList() const
{
    return mViews.mBrowserView != nullptr && mViews.mBrowserView->HasResultList();
}

void PresetBrowserController::FocusResultList()
{
    if (mViews.mBrowserView != nullptr)
        mViews.mBrowserView->FocusResultList();
}

void PresetBrowserController::ActivateCurrentRow()
{
    // Goes through the click handler, so this also counts as a click in the statistics.
    if (mModel.mSelectedIndex >= 0)
        OnRowClicked(mModel.mSelectedIndex, false);
}

void PresetBrowserController::SelectResultRow(int32_t row)
{
    if (row < 0 || static_cast<size_t>(row) >= mModel.mEntries.size())
        return;
    MakeEntryCurrent(row);
}
} // namespace JuceKelvoraLib
