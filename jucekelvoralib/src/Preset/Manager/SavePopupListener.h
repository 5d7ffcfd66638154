#pragma once

// How the preset save popup reports its outcome to the widget that opened it.

#include "jucekelvoralib/src/Preset/Records/PresetData.h"

namespace JuceKelvoraLib
{
class SavePopupListener
{
public:
    virtual ~SavePopupListener() = default;
    // The user confirmed the save with this identity; saving it is the listener's job. False
    // when it was not saved: the listener has said why, and the popup stays with its entries.
    virtual bool PopupSaveOk(const PresetDataId& id) = 0;
    // After each closing of the popup, whatever the outcome.
    virtual void PopupSaveClosed() {}
};
} // namespace JuceKelvoraLib
