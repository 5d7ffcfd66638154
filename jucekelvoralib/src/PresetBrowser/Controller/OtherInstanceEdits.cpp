// The instances that share the library follow each other's edits: an edit committed here
// raises the change counter, another instance's poll sees it and shows what is stored now.

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

#include <algorithm>
#include <unordered_map>

namespace JuceKelvoraLib
{
int PresetBrowserController::RaiseLibraryEditCount(LibraryUpdateTask::SOwnCount& count)
{
    return mUpdate.RaiseOwnCount(count);
}

void PresetBrowserController::CountLibraryEdit(const LibraryUpdateTask::SOwnCount& count)
{
    mUpdate.KeepOwnCount(count);
}

bool PresetBrowserController::FollowOtherInstances()
{
    // The rows are found again by their presets: another instance's edit moves them.
    IBrowserView* view = mViews.mBrowserView;
    const ResultEntries& entries = mModel.mEntries;
    const auto keyOf = [&](int32_t row) {
        return row >= 0 && static_cast<size_t>(row) < entries.size() ? entries.Key(static_cast<size_t>(row)) : -1;
    };
    std::vector<int64_t> selected;
    if (view != nullptr && view->HasResultList())
        for (const int32_t row : view->GetSelectedRows())
            selected.push_back(keyOf(row));
    const int64_t current = keyOf(mModel.mSelectedIndex);
    if (mRefiltering || mFirstLists.mInitialListsPending)
        return false;
    if (mPlaylistController != nullptr && !mPlaylistController->FollowOtherInstances())
        return false;
    // Neither the current preset's row selected anew nor the list scrolled: only the rows
    // follow what is stored.
    Refilter(true, false);
    std::unordered_map<int64_t, int32_t> rowOf;
    for (size_t row = 0; row < entries.size(); ++row)
        rowOf.emplace(entries.Key(row), static_cast<int32_t>(row));
    const auto rowOfKey = [&](int64_t key) {
        const auto found = rowOf.find(key);
        return key == -1 || found == rowOf.end() ? -1 : found->second;
    };
    std::vector<int32_t> rows;
    for (const int64_t key : selected)
        if (const int32_t row = rowOfKey(key); row != -1)
            rows.push_back(row);
    if (view != nullptr && view->HasResultList())
        view->KeepSelectedRows(rows);
    mModel.mSelectedIndex = rowOfKey(current);
    // The loaded preset's heart given or taken there: the editor's preset takes it, so that
    // its next Save keeps it.
    if (const int32_t row = mModel.mSelectedIndex; row >= 0 && mPresetManager != nullptr)
    {
        PresetBrowserEntry scratch;
        const PresetDataId& shown = entries.Read(static_cast<size_t>(row), scratch).id;
        const PresetDataId& edited = mPresetManager->GetEditedPreset().mPreset.mId;
        // Only the edited preset's own row: the current row may name another (a Save As since).
        const bool same = shown.mName == edited.mName && shown.mPack == edited.mPack &&
                          shown.mFactory == edited.mFactory && shown.mPlaylistPreset == edited.mPlaylistPreset;
        const bool favorite = shown.mFavorite;
        if (same && edited.mFavorite != favorite)
        {
            mPresetManager->SetEditedPresetFavorite(favorite);
            mPresetManager->DeliverListenerMessage(IPresetManager::kEditedPresetChanged);
        }
    }
    return true;
}
} // namespace JuceKelvoraLib
