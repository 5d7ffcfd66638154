#pragma once

#include <string>

namespace JuceKelvoraLib
{
class IPlaylistController;
class IPresetManager;
} // namespace JuceKelvoraLib

namespace WrapperLib
{
// The text thrown when a preset load is recorded or replayed before the browser exists.
extern const char* const kNoBrowserControllerMessage;

// The browser's playlist controller (null when the browser has none yet); throws
// std::runtime_error when the preset manager has no browser controller.
JuceKelvoraLib::IPlaylistController* GetPlaylistControllerOrThrow(JuceKelvoraLib::IPresetManager& manager);

// The name of the playlist's current entry, empty when there is none.
std::string GetCurrentPlaylistEntryName(JuceKelvoraLib::IPresetManager& manager);
} // namespace WrapperLib
