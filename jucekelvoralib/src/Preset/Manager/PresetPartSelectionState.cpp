// The edited preset's state as the mapping manager's choice of the current part reads it.

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

namespace JuceKelvoraLib
{
IPresetManager::SPartSelectionState IPresetManager::GetPartSelectionState() const
{
    const PresetData& preset = mEditedPreset.mPreset;
    SPartSelectionState state;
    state.mInstrumentId = preset.mId.mInstrumentIndex;
    // A part record exists once the preset has a slot identity for it.
    for (unsigned part = 1; part <= 2 && part <= preset.mSlotIds.size(); ++part)
        state.mPartInstrumentIds.push_back(preset.mSlotIds[part - 1].mInstrumentIndex);
    state.mConverted = preset.mId.mTransientFlag2;
    state.mConvertedSingle = state.mConverted ? 1 : 0;
    state.mFlag1 = preset.mId.mTransientFlag1;
    state.mValue = preset.mId.mHideInBrowser;
    state.mText = preset.mId.mExtraText;
    state.mRecordedPart1 = static_cast<int32_t>(preset.mId.mInstrumentPart1);
    state.mRecordedPart2 = static_cast<int32_t>(preset.mId.mInstrumentPart2);
    return state;
}
} // namespace JuceKelvoraLib
