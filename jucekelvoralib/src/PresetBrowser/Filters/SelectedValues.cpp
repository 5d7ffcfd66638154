// A filter's selection set as a whole, as an import selects the banks it filled.

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/Filters/SmartFilledController.h"

namespace JuceKelvoraLib
{
void SmartFilledController::SetSelectedValues(const std::vector<std::string>& values, bool notify)
{
    mSelectedValues = std::set<std::string>(values.begin(), values.end());
    UpdateComponent();
    if (notify && mBrowserController != nullptr)
        mBrowserController->OnFilterChanged(this);
}

void PresetBrowserController::SetSelectedPacks(const std::vector<std::string>& packs, bool notify)
{
    mBanksController.SetSelectedValues(packs, notify);
}
} // namespace JuceKelvoraLib
