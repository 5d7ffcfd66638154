#pragma once

// The controller's recording of preset loads: a snapshot before the load, recording off
// during it, and one preset change in the undo system after it. Owned by the controller,
// which forwards its BeginPresetChange / EndPresetChange / CancelPresetChange here.

#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include <cstdint>
#include <string>

namespace WrapperLib
{
class IUndoController;
class UndoSystem;

class PresetChangeRecorder
{
public:
    PresetChangeRecorder(IUndoController& controller, UndoSystem& undoSystem);

    // Before a preset load into part (0: the whole preset). Throws std::runtime_error,
    // leaving everything as it was, when the preset manager has no browser controller.
    void BeginPresetChange(int32_t part);
    // After the load: records it as one change. While a host state is restored, or before
    // initialisation finished, it empties the history instead. Without a browser controller
    // it restores recording, forgets the pending load and throws std::runtime_error.
    void EndPresetChange();
    // After an abandoned load: recording as before the load, nothing recorded.
    void CancelPresetChange();

    bool IsPresetChangePending() const { return mPresetChangePending; }

    // The controller's copy of the current preset: every new value of a parameter saved in
    // presets is stored here, and the end of a load refreshes it.
    JuceKelvoraLib::PresetData mCurrentPresetData;
    JuceKelvoraLib::PresetData mPresetBefore;
    bool mWasModifiedBefore = false;
    bool mPresetChangePending = false;
    bool mSavedUndoEnabled = true;
    int32_t mPresetChangePart = 0;
    std::string mPlaylistEntryBefore;

private:
    IUndoController& mController;
    UndoSystem& mUndoSystem;
};
} // namespace WrapperLib
