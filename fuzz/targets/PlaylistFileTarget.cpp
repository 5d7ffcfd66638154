// The playlist file ("plugin.concert.xml") as the playlist controller reads it at start-up
// and from unpacked playlist bundles. A file that fails to parse leaves a backup beside it.

#include "FuzzTargets.h"
#include "FuzzSupport.h"

#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"

#include <string>
#include <vector>

namespace VexoFuzz
{
int PlaylistFile(const uint8_t* data, size_t size)
{
    QuietEnvironment();
    ClearScratch();
    const std::string path =
        WriteScratchFile("Playlist/plugin.concert.xml", std::string(reinterpret_cast<const char*>(data), size));
    std::vector<JuceKelvoraLib::SPlaylist> playlists;
    JuceKelvoraLib::PlaylistController::ParseFromFile(playlists, path, [] { return std::time_t(0); });
    return 0;
}
} // namespace VexoFuzz
