// The project info file ("project_info.xml") as the project store reads it at start-up, when
// listing and when it marks the current project modified. Whatever the file holds, the store
// writes only inside its projects folder.

#include "FuzzTargets.h"
#include "FuzzSupport.h"

#include "jucekelvoralib/src/PresetBrowser/Projects/ProjectController.h"

#include <exception>
#include <string>

namespace VexoFuzz
{
int ProjectInfo(const uint8_t* data, size_t size)
{
    QuietEnvironment();
    ClearScratch();
    WriteScratchFile("data/projects/project_info.xml", std::string(reinterpret_cast<const char*>(data), size));
    WriteScratchFile("data/projects/Live.kplst", "zip");
    try
    {
        JuceKelvoraLib::ProjectController projects("Playlist", ScratchFolder() + "data");
        projects.SetClock([] { return std::int64_t(1700000000); });
        projects.Initialize();
        projects.ListProjects();
        projects.SetModified(!projects.IsModified());
        projects.ReadProjectDescription();
        projects.GetCurrentProjectDate();
    }
    catch (const std::exception&)
    {
    }
    AbortUnlessScratchHoldsOnly({"data"});
    return 0;
}
} // namespace VexoFuzz
