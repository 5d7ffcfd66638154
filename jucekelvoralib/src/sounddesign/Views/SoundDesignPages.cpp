// The pages' list.

#include "jucekelvoralib/src/sounddesign/Views/SoundDesignPages.h"

#include "jucekelvoralib/src/sounddesign/Views/TabExport.h"
#include "jucekelvoralib/src/sounddesign/Views/TabLeveling.h"
#include "jucekelvoralib/src/sounddesign/Views/TabOrganize.h"
#include "jucekelvoralib/src/sounddesign/Views/TabPresetValidator.h"
#include "jucekelvoralib/src/sounddesign/Views/TabUtils.h"

namespace JuceKelvoraLib::SoundDesignManager
{
// Builds the pages in tab order and gives the caller ownership of them. The order matters because
// Tab adds them as they come and the first one ends up in front. Tab also compares these names
// with its own table, so a page renamed here must be renamed there too.
std::vector<SSoundDesignPage> MakeSoundDesignPages(SoundDesignerModeController& controller, float displayWidth)
{
    std::vector<SSoundDesignPage> pages;
    pages.push_back({"Validation", std::make_unique<TabPresetValidator>(controller, displayWidth)});
    pages.push_back({"Featured", std::make_unique<TabOrganize>(controller)});
    pages.push_back({"Utilities", std::make_unique<TabUtils>(controller)});
    pages.push_back({"Leveling", std::make_unique<TabLeveling>(controller)});
    pages.push_back({"Export", std::make_unique<TabExport>(controller)});
    return pages;
}
} // namespace JuceKelvoraLib::SoundDesignManager
