// A featured-list file as the sound-design window imports it: any file the author picks. Each
// path is only looked up in a scratch database of three presets; whatever the file holds, the
// import ends in a list of records or the reader's own error, and writes nothing.

#include "FuzzTargets.h"
#include "FuzzSupport.h"

#include "jucekelvoralib/src/sounddesign/FeaturedListFile.h"

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace VexoFuzz
{
namespace
{
using namespace JuceKelvoraLib;

std::string FeaturedRoot()
{
    return ScratchFolder() + "featured/presets";
}

PresetBrowserController& ScratchFeaturedBrowser()
{
    static PresetBrowserController* browser = [] {
        const std::string product = GetInstrumentFullName(kThisInstrumentId);
        for (const char* name : {"Saw Lead", "Soft Pluck", "Sub Bass"})
        {
            const std::string folder = FeaturedRoot() + "/" + product + "/Factory/Basics";
            std::filesystem::create_directories(folder);
            PresetData preset;
            preset.mId = PresetDataId("Basics", name, "Bass", "Ann", 0);
            preset.mId.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
            preset.mId.mFactory = true;
            WritePresetFile(folder + "/" + name, preset);
        }
        SBrowserControllerOptions options;
        options.mSharedDataFolder = ScratchFolder() + "featured/shared";
        options.mUserDataFolder = ScratchFolder() + "featured/data/" + product;
        std::filesystem::create_directories(*options.mSharedDataFolder);
        std::filesystem::create_directories(*options.mUserDataFolder);
        auto* made = new PresetBrowserController(FeaturedRoot() + "/db.db3", nullptr,
                                                 std::vector<std::string>{product}, options);
        made->Initialize(true, false, false);
        return made;
    }();
    return *browser;
}
} // namespace

int FeaturedImport(const uint8_t* data, size_t size)
{
    QuietEnvironment();
    PresetBrowserController& browser = ScratchFeaturedBrowser();
    static const std::string root = std::filesystem::canonical(FeaturedRoot()).string();
    const std::string file = WriteScratchFile("featured/picked.xml", std::string(reinterpret_cast<const char*>(data), size));
    std::vector<std::string> paths;
    try
    {
        paths = SoundDesignManager::ReadFeaturedListPaths(file);
    }
    catch (const std::exception&)
    {
        return 0;
    }
    // A path names one of the three presets or none of them.
    for (const std::string& path : paths)
    {
        const std::string name = SoundDesignManager::FindFeaturedPreset(browser, root, path).mName;
        if (name != SoundDesignManager::kPresetNotFoundName && name != "Saw Lead" && name != "Soft Pluck" &&
            name != "Sub Bass")
            std::abort();
    }
    return 0;
}
} // namespace VexoFuzz
