#pragma once

// The one gate every playlist name passes, whether a playlist is created or renamed: a valid
// preset file name, a plain path component, and none of the names the playlist folder keeps
// for itself (the scratch folders, the playlist file and its backups), in any letter case.

#include <string>

namespace JuceKelvoraLib
{
bool IsAcceptedPlaylistName(const std::string& name);
} // namespace JuceKelvoraLib
