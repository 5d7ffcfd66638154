// The browser's featured list and value descriptions, read into the preset database by the
// update. Whatever the files hold, every value goes in bound and the featured rows name only
// presets the database has.

#include "FuzzTargets.h"
#include "FuzzSupport.h"
#include "ScratchBrowser.h"

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace VexoFuzz
{
int BrowserLists(const uint8_t* data, size_t size)
{
    using namespace JuceKelvoraLib;
    QuietEnvironment();
    static const std::string product = GetInstrumentFullName(kThisInstrumentId);
    static std::unique_ptr<PresetBrowserController> browser = [] {
        WriteScratchFile("browser/presets/" + product + "/Factory/Pads/First", "not read here");
        std::unique_ptr<PresetBrowserController> made = MakeScratchBrowser();
        PresetDataId id;
        id.mName = "First";
        id.mPack = "Pads";
        id.mFactory = true;
        id.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
        made->AddOrUpdatePresetRow(made->GetModel().mDatabase, id,
                                   ScratchFolder() + "browser/presets/" + product + "/Factory/Pads/First", 1, true);
        return made;
    }();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    WriteScratchFile("browser/presets/" + product + "/" + GetFeaturedPresetsFileName(), bytes);
    WriteScratchFile("browser/shared/descriptions.xml", bytes);
    Database& database = browser->GetModel().mDatabase;
    for (int step = 0; step < 2; ++step)
        try
        {
            if (step == 0)
                browser->UpdateFeatured(database);
            else
                browser->UpdateDescriptions(database);
        }
        catch (const std::exception&)
        {
            // An item without its required attribute: the reader's own error.
        }
    if (database.ExecuteCount("SELECT COUNT(*) FROM Featured f LEFT JOIN Preset_Id pi ON pi.key_id = f.preset_key "
                              "WHERE pi.key_id IS NULL") != 0)
        std::abort();
    return 0;
}
} // namespace VexoFuzz
