#pragma once

// The popup in which the user names a preset before it is saved. A widget fills it with the
// identity to offer and the listener that hears of the confirmation, then opens it; the
// confirmation arrives later, on the popup's own click.

#include "jucekelvoralib/src/Preset/Records/PresetData.h"

namespace JuceKelvoraLib
{
class SavePopupListener;

class IPresetSavePopup
{
public:
    virtual ~IPresetSavePopup() = default;
    // Offers the identity; the listener (not owned) must outlive the popup's answer or
    // leave before it goes. single: the single's number from 1, 0 for a whole preset.
    virtual void OpenSaveAs(const PresetDataId& id, SavePopupListener* listener, int single) = 0;
    // Forgets the listener when it goes first.
    virtual void ForgetListener(SavePopupListener* listener) = 0;
};
} // namespace JuceKelvoraLib
