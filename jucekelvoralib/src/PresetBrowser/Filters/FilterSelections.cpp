// The filters' selections as plain lists, for views without a filter panel and for an import
// that selects the banks it filled; the categories behind the filter type numbers that the
// search and the active filters use, and the subtypes listed under a type.

#include "jucekelvoralib/src/PresetBrowser/Filters/FilterCategories.h"

namespace JuceKelvoraLib
{
// Reads and replaces the selections held by the category controllers, and answers which values a
// category lists. The getters copy a selection into a new vector, so changing the result leaves
// the filter as it was. Selected packs and filter types 4 and 5 all go to mBanksController;
// mPacksController appears here only in the array of controllers, whose pointers lead to this
// object's own members and last no longer than it does.
std::array<SmartFilledController*, 8> FilterCategories::GetFilterControllers()
{
    return {&mBanksController,          &mTypesController, &mSubtypesController,  &mVariationsController,
            &mCharacteristicsController, &mTagsController,  &mDesignersController, &mPacksController};
}

std::vector<std::string> FilterCategories::GetSelectedPacks() const
{
    return {mBanksController.mSelectedValues.begin(), mBanksController.mSelectedValues.end()};
}

std::vector<std::string> FilterCategories::GetSelectedTypes() const
{
    return {mTypesController.mSelectedValues.begin(), mTypesController.mSelectedValues.end()};
}

// The whole selection is replaced, so an empty list clears it; the component is updated last, once
// the new values are in place.
void FilterCategories::SetSelectedPacks(const std::vector<std::string>& packs)
{
    mBanksController.mSelectedValues = {packs.begin(), packs.end()};
    mBanksController.UpdateComponent();
}

void FilterCategories::SetSelectedTypes(const std::vector<std::string>& types)
{
    mTypesController.mSelectedValues = {types.begin(), types.end()};
    mTypesController.UpdateComponent();
}

void FilterCategories::SetSelectedPacks(const std::vector<std::string>& packs, bool notify)
{
    mBanksController.SetSelectedValues(packs, notify);
}

std::vector<std::string> FilterCategories::GetListedValuesOfFilterType(uint64_t type)
{
    if (type == 3)
    {
        // The controller's own names come first, then those under each entry of mTypeValues.
        // Nothing is merged: a name found in both is listed twice.
        std::vector<std::string> values = mCharacteristicsController.GetValueNames();
        for (const auto& [characteristic, names] : mCharacteristicsController.mTypeValues)
            values.insert(values.end(), names.begin(), names.end());
        return values;
    }
    if (SmartFilledController* category = GetCategoryOfFilterType(type))
        return category->GetValueNames();
    return {};
}

SmartFilledController* FilterCategories::GetCategoryOfFilterType(uint64_t type)
{
    switch (type)
    {
    case 0:
        return &mVariationsController;
    case 1:
        return &mTypesController;
    case 2:
        return &mSubtypesController;
    case 3:
        return &mCharacteristicsController;
    case 4:
    case 5:
        return &mBanksController;
    case 8:
        return &mDesignersController;
    // Numbers such as 6, 7 or 9 have no category, so callers must test for null.
    default:
        return nullptr;
    }
}

std::vector<std::string> FilterCategories::GetSubtypesOfType(const std::string& type) const
{
    return FindSubtypeList(mSubtypesController.mSubtypesByType, type);
}

// The match is exact and case-sensitive, and the first pair with the name wins. An unknown type
// and a type with no subtypes both give an empty list.
std::vector<std::string> FilterCategories::FindSubtypeList(
    const std::vector<std::pair<std::string, std::vector<std::string>>>& subtypes, const std::string& type)
{
    for (const auto& [name, list] : subtypes)
        if (name == type)
            return list;
    return {};
}
} // namespace JuceKelvoraLib
