// A project archive from anywhere, as the project store unpacks and imports it: whatever its
// entries name, everything written stays inside the scratch folder's store.

#include "FuzzTargets.h"
#include "FuzzSupport.h"

#include "jucekelvoralib/src/PresetBrowser/Model/PlaylistArchiveUnpack.h"
#include "jucekelvoralib/src/PresetBrowser/Projects/ProjectController.h"

#include <exception>
#include <string>

namespace VexoFuzz
{
int ProjectArchive(const uint8_t* data, size_t size)
{
    QuietEnvironment();
    ClearScratch();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string archive = WriteScratchFile("in/Live.kplst", bytes);
    try
    {
        JuceKelvoraLib::UnpackProjectArchive(archive, ScratchFolder() + "data/unpacked");
    }
    catch (const std::exception&)
    {
    }
    try
    {
        JuceKelvoraLib::ProjectController projects("Playlist", ScratchFolder() + "data");
        projects.SetClock([] { return std::int64_t(1700000000); });
        projects.ImportProject(archive);
    }
    catch (const std::exception&)
    {
    }
    AbortUnlessScratchHoldsOnly({"in", "data"});
    return 0;
}
} // namespace VexoFuzz
