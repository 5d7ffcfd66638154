// The packs and types filters' selections as plain lists, for views without a filter panel.

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

namespace JuceKelvoraLib
{
std::vector<std::string> PresetBrowserController::GetSelectedPacks() const
{
    return {mBanksController.mSelectedValues.begin(), mBanksController.mSelectedValues.end()};
}

std::vector<std::string> PresetBrowserController::GetSelectedTypes() const
{
    return {mTypesController.mSelectedValues.begin(), mTypesController.mSelectedValues.end()};
}

void PresetBrowserController::SetSelectedPacks(const std::vector<std::string>& packs)
{
    mBanksController.mSelectedValues = {packs.begin(), packs.end()};
    mBanksController.UpdateComponent();
}

void PresetBrowserController::SetSelectedTypes(const std::vector<std::string>& types)
{
    mTypesController.mSelectedValues = {types.begin(), types.end()};
    mTypesController.UpdateComponent();
}
} // namespace JuceKelvoraLib
