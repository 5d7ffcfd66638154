/*
 * Reaches the preset browser's playlist through the preset manager, treating a missing browser
 * controller as an error but a missing playlist as an ordinary, empty result.
 */
#include "wrapperlib/src/Undo/PresetBrowserAccess.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Manager/IPlaylistController.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetBrowserController.h"

#include <stdexcept>

namespace WrapperLib
{
// The header's extern declaration gives this constant external linkage; without it, a const at
// namespace scope would be private to this file.
const char* const kNoBrowserControllerMessage = "The preset Browser Controller hasn't been created yet";

JuceKelvoraLib::IPlaylistController* GetPlaylistControllerOrThrow(JuceKelvoraLib::IPresetManager& manager)
{
    if (!manager.HasPresetBrowserController())
        throw std::runtime_error(kNoBrowserControllerMessage);
    return manager.GetPresetBrowserController().GetPlaylistController();
}

std::string GetCurrentPlaylistEntryPath(JuceKelvoraLib::IPresetManager& manager)
{
    JuceKelvoraLib::IPlaylistController* playlist = GetPlaylistControllerOrThrow(manager);
    return playlist != nullptr ? playlist->GetCurrentPreset().mFilePath : std::string();
}
} // namespace WrapperLib
