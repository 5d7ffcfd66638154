// The legacy playlist file ("plugin.playlist.xml") that the start-up carries over once.

#include "FuzzTargets.h"
#include "FuzzSupport.h"

#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"

#include <exception>
#include <string>

namespace VexoFuzz
{
int LegacyPlaylist(const uint8_t* data, size_t size)
{
    QuietEnvironment();
    const std::string path =
        WriteScratchFile("User/plugin.playlist.xml", std::string(reinterpret_cast<const char*>(data), size));
    try
    {
        JuceKelvoraLib::PlaylistController::ReadLegacyFile(path);
    }
    catch (const std::exception&)
    {
    }
    return 0;
}
} // namespace VexoFuzz
