#pragma once

// A preset browser of this instrument on a database of its own in the scratch folder's
// "browser/", without a preset manager, for the targets whose readers fill the browser.

#include "FuzzSupport.h"

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"

#include <memory>
#include <string>
#include <vector>

namespace VexoFuzz
{
inline std::unique_ptr<JuceKelvoraLib::PresetBrowserController> MakeScratchBrowser()
{
    using namespace JuceKelvoraLib;
    const std::string product = GetInstrumentFullName(kThisInstrumentId);
    SBrowserControllerOptions options;
    options.mSharedDataFolder = ScratchFolder() + "browser/shared";
    options.mUserDataFolder = ScratchFolder() + "browser/data/" + product;
    return std::make_unique<PresetBrowserController>(ScratchFolder() + "browser/presets/db.db3", nullptr,
                                                     std::vector<std::string>{product}, options);
}
} // namespace VexoFuzz
