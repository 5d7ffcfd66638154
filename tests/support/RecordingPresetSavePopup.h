#pragma once

// A save popup that records what it was asked to offer, for widgets that save through the
// layout's "PresetSavePopup" without the real popup's children and controller.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetSavePopup.h"

namespace SaveTest
{
class RecordingPresetSavePopup : public JuceKelvoraLib::DeclarativeUI::SmartComponent,
                                 public JuceKelvoraLib::IPresetSavePopup
{
public:
    using SmartComponent::SmartComponent;
    void OpenSaveAs(const JuceKelvoraLib::PresetDataId& id, JuceKelvoraLib::SavePopupListener* listener,
                    int single) override
    {
        mOfferedId = id;
        mListener = listener;
        mSingle = single;
        ++mOfferCount;
    }
    void ForgetListener(JuceKelvoraLib::SavePopupListener* listener) override
    {
        if (mListener == listener)
            mListener = nullptr;
    }

    JuceKelvoraLib::PresetDataId mOfferedId;
    JuceKelvoraLib::SavePopupListener* mListener = nullptr;
    int mSingle = -1;
    int mOfferCount = 0;
};
} // namespace SaveTest
