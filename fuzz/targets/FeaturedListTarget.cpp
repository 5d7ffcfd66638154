// The featured-presets list beside the factory presets, which names the preset a new
// instance starts with. Whatever it names, the path found stays inside the preset folder.

#include "FuzzTargets.h"
#include "FuzzSupport.h"

#include "wrapperlib/src/VST3/Presets/InitPreset.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentLookups.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace VexoFuzz
{
int FeaturedList(const uint8_t* data, size_t size)
{
    QuietEnvironment();
    static const std::string root = ScratchFolder() + "presets";
    static const std::string product = JuceKelvoraLib::GetProductDisplayName();
    static const std::string list = "presets/" + product + "/" + JuceKelvoraLib::GetFeaturedPresetsFileName();
    // A bank folder with one preset, where the search falls back to.
    static const bool bank = [] {
        WriteScratchFile("presets/" + product + "/Factory/Pads/First Pad", "not read here");
        return true;
    }();
    (void)bank;
    WriteScratchFile(list, std::string(reinterpret_cast<const char*>(data), size));
    for (const char* bankName : {"", "Pads", "Leads"})
    {
        const std::string found = WrapperLib::FindInitPresetPath(root, bankName);
        if (found.empty())
            continue;
        const std::filesystem::path joined = std::filesystem::weakly_canonical(root + "/" + found);
        const std::string inside = std::filesystem::weakly_canonical(root).string() + "/";
        if (joined.string().compare(0, inside.size(), inside) != 0)
            std::abort();
    }
    return 0;
}
} // namespace VexoFuzz
