#pragma once

// How the preset save popup reports its outcome to the widget that opened it.

#include "jucekelvoralib/src/Preset/PresetData.h"

namespace JuceKelvoraLib
{
class SavePopupListener
{
public:
    virtual ~SavePopupListener() = default;
    // The user confirmed the save with this identity.
    virtual void OnSaveRequested(const PresetDataId& id) = 0;
    // After the popup has closed, whatever the outcome.
    virtual void OnSavePopupClosed() {}
};
} // namespace JuceKelvoraLib
