/*
 * Replays a recorded preset load in either direction: Redo hands the after state and Undo the
 * before state to LoadAndSelect, which loads the preset and then moves the playlist selection to
 * the matching entry. The snapshots are copies, while the preset manager is a raw pointer that
 * must outlive the change. Both directions return true or throw, so the stepping never retries a
 * preset change.
 */
#include "wrapperlib/src/Undo/PresetUndoableChange.h"

#include "wrapperlib/src/Undo/PresetBrowserAccess.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Manager/IPlaylistController.h"

namespace WrapperLib
{
PresetUndoableChange::PresetUndoableChange(JuceKelvoraLib::IPresetManager* presetManager,
                                           const JuceKelvoraLib::PresetData& before,
                                           const JuceKelvoraLib::PresetData& after,
                                           bool wasModified, int32_t part,
                                           const std::string& playlistEntryBefore,
                                           const std::string& playlistEntryAfter)
    : mPresetManager(presetManager),
      mBefore(before),
      mAfter(after),
      mWasModified(wasModified),
      mPart(part),
      mPlaylistEntryBefore(playlistEntryBefore),
      mPlaylistEntryAfter(playlistEntryAfter)
{
}

void PresetUndoableChange::UpdateDescription()
{
    if (mPart == 0)
    {
        mDescription = "Preset Load : " + mAfter.mId.mName;
        return;
    }
    std::string partName;
    // Parts count from 1, so part 2 reads mSlotIds[1]. A part outside the list leaves the name
    // empty, and the text ends after the colon.
    if (mPart > 0 && static_cast<size_t>(mPart) <= mAfter.mSlotIds.size())
        partName = mAfter.mSlotIds[static_cast<size_t>(mPart - 1)].mName;
    mDescription = "Preset Load (Part " + std::to_string(mPart) + ") : " + partName;
}

void PresetUndoableChange::LoadAndSelect(const JuceKelvoraLib::PresetData& preset,
                                         const std::string& playlistEntry)
{
    // The stored snapshot stays as it was recorded, whatever the load adapts.
    JuceKelvoraLib::PresetData copy = preset;
    mPresetManager->Load(copy, 0);
    // The load has already happened when this throws.
    JuceKelvoraLib::IPlaylistController* playlist = GetPlaylistControllerOrThrow(*mPresetManager);
    // Without a playlist the load alone counts as success.
    if (playlist == nullptr)
        return;
    const int32_t index = playlist->FindPresetRowByPath(playlistEntry);
    playlist->SelectPreset(index, true, true);
}

bool PresetUndoableChange::Redo()
{
    LoadAndSelect(mAfter, mPlaylistEntryAfter);
    return true;
}

bool PresetUndoableChange::Undo()
{
    LoadAndSelect(mBefore, mPlaylistEntryBefore);
    if (mWasModified)
        mPresetManager->AnnounceEditedPresetForSlot(-1);
    return true;
}
} // namespace WrapperLib
