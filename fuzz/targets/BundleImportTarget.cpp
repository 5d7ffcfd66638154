// The bundle import: the input is the bundle file, its presets go to a list, their additional
// files below a files folder. Nothing may land outside that folder.

#include "FuzzTargets.h"
#include "FuzzSupport.h"

#include "jucekelvoralib/src/Preset/Files/PresetBundle.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

namespace VexoFuzz
{
int BundleImport(const uint8_t* data, size_t size)
{
    QuietEnvironment();
    ClearScratch();
    const std::string bundle = WriteScratchFile("bundle.vexobank", std::string(reinterpret_cast<const char*>(data), size));
    const std::string filesRoot = ScratchFolder() + "files";
    std::filesystem::create_directories(filesRoot);
    std::vector<JuceKelvoraLib::PresetData> presets(1);
    presets[0].mId.mName = "Kept";
    try
    {
        JuceKelvoraLib::PresetBundle::Import(bundle, presets, {}, filesRoot);
    }
    catch (const std::exception&)
    {
        // A malformed archive: the list must be as it was.
        if (presets.size() != 1)
            std::abort();
    }
    if (presets.empty() || presets[0].mId.mName != "Kept")
        std::abort();
    // Only the bundle and the files folder may be in the scratch folder afterwards.
    AbortUnlessScratchHoldsOnly({"bundle.vexobank", "files"});
    return 0;
}
} // namespace VexoFuzz
