#pragma once

// The menu of presets that the toolbar's preset button opens. It numbers its rows in three
// runs; the toolbar reads where the second run starts and how long it is to tell which
// filters a pick resets.

#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include <functional>

namespace juce
{
class Component;
}

namespace JuceKelvoraLib
{
class IPresetListMenu
{
public:
    virtual ~IPresetListMenu() = default;

    virtual void SetAnchor(juce::Component* anchor) = 0;
    virtual void SetMinimumWidth(int width) = 0;
    virtual void SetCurrentId(const PresetDataId& id) = 0;
    // After a pick: the chosen preset's identity.
    virtual PresetDataId GetCurrentId() const = 0;
    virtual int GetSecondRunFirstId() const = 0;
    virtual int GetSecondRunCount() const = 0;
    // callback gets the chosen id later, 0 or less when the menu was dismissed.
    virtual void ShowAsync(int kind, bool show, std::function<void(int)> callback) = 0;
};
} // namespace JuceKelvoraLib
