// The one folder every export of the sound-design mode writes into.

#include "jucekelvoralib/src/sounddesign/SoundDesignerModeController.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserTexts.h"

#include "basictools/PathTools.h"

namespace JuceKelvoraLib::SoundDesignManager
{
std::string SoundDesignerModeController::GetExportFolder()
{
    std::string stored;
    if (mPresetManager->GetPreferenceString(kPrefSoundDesignExportFolderPath, stored))
    {
        mExportFolder = stored;
        return mExportFolder;
    }
    // The export goes on; its own first status replaces this one.
    SetStatus("Can't set export path ! Desktop by default", kStatusError);
    std::string desktop;
    PathTools::GetSpecialFolder(3, desktop);
    mExportFolder = desktop;
    return mExportFolder;
}
} // namespace JuceKelvoraLib::SoundDesignManager
