// Small requests of the browser panel that the controller answers from its own state.

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

namespace JuceKelvoraLib
{
std::string PresetBrowserController::UpdateHardwareDisplay()
{
    const std::string text = GetCurrentPresetDisplayText();
    if (mPresetManager != nullptr)
        mPresetManager->ShowOnHardwareDisplay(text);
    return text;
}

bool PresetBrowserController::ClearResultModes(bool userPresetsToo)
{
    const bool userPresets = mList.mUserPresetsOnly;
    mList.mFavoritesOnly = false;
    mList.mRecentOnly = false;
    if (userPresetsToo)
        mList.mUserPresetsOnly = false;
    return userPresets;
}
} // namespace JuceKelvoraLib
