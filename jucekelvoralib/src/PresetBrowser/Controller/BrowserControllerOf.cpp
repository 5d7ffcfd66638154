/*
 * Gets from a preset manager to its concrete browser controller, and lets that controller tell the
 * manager's listeners that preset rows have changed.
 */
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#include <stdexcept>

namespace JuceKelvoraLib
{
PresetBrowserController& BrowserControllerOf(IPresetManager& manager)
{
    // HasPresetBrowserController is asked before the getter runs, and a controller of another
    // class casts to null, so both cases end in the exception.
    auto* controller = manager.HasPresetBrowserController()
                           ? dynamic_cast<PresetBrowserController*>(&manager.GetPresetBrowserController())
                           : nullptr;
    if (controller == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    return *controller;
}

void PresetBrowserController::AnnouncePresetRowsChanged()
{
    if (mPresetManager != nullptr)
        mPresetManager->PostListenerMessage(IPresetManager::kPresetManagerChanged);
}
} // namespace JuceKelvoraLib
