#pragma once

// The toolbar's preset list over the preset menu: the types menu of every pack, the current
// preset ticked, the pick left as the menu's current preset.

#include "jucekelvoralib/src/PresetBrowserViews/Views/IPresetListMenu.h"

#include <memory>

namespace juce
{
class Component;
}

namespace JuceKelvoraLib
{
class IMenuPresenter;
class IPresetManager;

// owner gives the menu its look; its answer is applied only while owner exists.
std::unique_ptr<IPresetListMenu> MakePresetListMenu(IPresetManager& manager, juce::Component& owner,
                                                    std::shared_ptr<IMenuPresenter> presenter = nullptr);
} // namespace JuceKelvoraLib
