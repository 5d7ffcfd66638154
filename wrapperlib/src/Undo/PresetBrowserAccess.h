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

// The file of the playlist's current preset, empty when there is none. Names repeat when a
// preset was copied twice; paths do not.
std::string GetCurrentPlaylistEntryPath(JuceKelvoraLib::IPresetManager& manager);
} // namespace WrapperLib
