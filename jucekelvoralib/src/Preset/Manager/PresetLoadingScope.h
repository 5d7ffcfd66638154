#pragma once

// Brackets a change of parameters with the manager's loading state, so that the state ends
// also when the change throws.

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

namespace JuceKelvoraLib
{
class PresetLoadingScope
{
public:
    PresetLoadingScope(IPresetManager& manager, unsigned slot) : mManager(manager), mSlot(slot)
    {
        mManager.SetPresetLoading(true, mSlot);
    }
    ~PresetLoadingScope() { mManager.SetPresetLoading(false, mSlot); }

    PresetLoadingScope(const PresetLoadingScope&) = delete;
    PresetLoadingScope& operator=(const PresetLoadingScope&) = delete;

private:
    IPresetManager& mManager;
    unsigned mSlot;
};
} // namespace JuceKelvoraLib
