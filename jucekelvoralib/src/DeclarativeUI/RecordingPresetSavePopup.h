#pragma once

// The placeholder of the preset save popup: it records what it was asked to offer, so that a
// layout whose widgets save through "PresetSavePopup" builds before the popup lands.

#include "jucekelvoralib/src/DeclarativeUI/RecordingWidget.h"
#include "jucekelvoralib/src/Preset/IPresetSavePopup.h"

namespace JuceKelvoraLib::DeclarativeUI
{
class RecordingPresetSavePopup : public RecordingWidget, public IPresetSavePopup
{
public:
    using RecordingWidget::RecordingWidget;
    void OpenSaveAs(const PresetDataId& id, SavePopupListener* listener, int single) override
    {
        mOfferedId = id;
        mListener = listener;
        mSingle = single;
        ++mOfferCount;
    }
    void ForgetListener(SavePopupListener* listener) override
    {
        if (mListener == listener)
            mListener = nullptr;
    }

    PresetDataId mOfferedId;
    SavePopupListener* mListener = nullptr;
    int mSingle = -1;
    int mOfferCount = 0;
};
} // namespace JuceKelvoraLib::DeclarativeUI
