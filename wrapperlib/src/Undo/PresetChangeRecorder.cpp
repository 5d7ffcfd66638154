#include "wrapperlib/src/Undo/PresetChangeRecorder.h"

#include "wrapperlib/src/Undo/IUndoController.h"
#include "wrapperlib/src/Undo/PresetBrowserAccess.h"
#include "wrapperlib/src/Undo/PresetUndoableChange.h"
#include "wrapperlib/src/Undo/UndoSystem.h"

#include "enginelib/src/Params/IParamManager.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

#include <memory>
#include <stdexcept>

namespace WrapperLib
{
PresetChangeRecorder::PresetChangeRecorder(IUndoController& controller, UndoSystem& undoSystem)
    : mController(controller), mUndoSystem(undoSystem)
{
}

void PresetChangeRecorder::BeginPresetChange(int32_t part)
{
    JuceKelvoraLib::IPresetManager* presets = mController.GetPresetManager();
    if (mPresetChangePending || mUndoSystem.IsBusy() || mController.GetParamManager().IsRestoringState() ||
        !mController.IsInitialized() || presets == nullptr)
        return;
    // Checked before anything changes: a throw after recording was switched off would
    // leave it off for the rest of the session.
    const std::string entryBefore = GetCurrentPlaylistEntryPath(*presets);

    mSavedUndoEnabled = mUndoSystem.IsEnabled();
    mUndoSystem.SetEnabled(false);
    mPresetChangePart = part;

    const JuceKelvoraLib::PresetData& current = presets->GetEditedPreset().mPreset;
    JuceKelvoraLib::IPresetParamWrapper* wrapper = presets->GetPresetParamWrapper();
    mPresetBefore = wrapper != nullptr ? presets->CapturePresetData(*wrapper, 0) : current;
    mPresetBefore.mId = current.mId;
    mPresetBefore.mSlotIds = current.mSlotIds;
    mPresetBefore.mSlotChildren = current.mSlotChildren;

    mWasModifiedBefore = presets->GetEditedPreset().mModified;
    mPresetChangePending = true;
    mPlaylistEntryBefore = entryBefore;
}

void PresetChangeRecorder::EndPresetChange()
{
    if (mController.GetParamManager().IsRestoringState() || !mController.IsInitialized())
    {
        // A load begun before the restore started must not leave recording off.
        CancelPresetChange();
        // The start's own init preset has no history to clear: a clear would only keep the
        // user's first edits out of the history for the quiet time after it.
        if (mController.IsInitialized())
            mUndoSystem.Clear();
        return;
    }
    JuceKelvoraLib::IPresetManager* presets = mController.GetPresetManager();
    if (!mPresetChangePending || mUndoSystem.IsBusy() || presets == nullptr)
        return;

    mCurrentPresetData = presets->GetEditedPreset().mPreset;
    std::string entryAfter;
    try
    {
        entryAfter = GetCurrentPlaylistEntryPath(*presets);
    }
    catch (const std::runtime_error&)
    {
        // Recording must not stay off because the browser went away during the load.
        CancelPresetChange();
        throw;
    }
    mUndoSystem.SetEnabled(mSavedUndoEnabled);

    auto change = std::make_unique<PresetUndoableChange>(presets, mPresetBefore, mCurrentPresetData,
                                                         mWasModifiedBefore, mPresetChangePart,
                                                         mPlaylistEntryBefore, entryAfter);
    change->UpdateDescription();
    mUndoSystem.AddChange(std::move(change));

    mPresetChangePart = 0;
    mPresetChangePending = false;
}

void PresetChangeRecorder::CancelPresetChange()
{
    // Without a pending load the saved state is stale: recording is left as it is.
    if (mPresetChangePending)
        mUndoSystem.SetEnabled(mSavedUndoEnabled);
    mPresetChangePart = 0;
    mPresetChangePending = false;
}
} // namespace WrapperLib
