#pragma once

// The browser's eight filter categories (banks, types, subtypes, instruments, styles, tags,
// sound designers and the user's banks) as one record, and their selections as plain lists.
// The browser owns it, sets the categories up and refilters on their changes; its views, the
// search and the tests reach it through the browser's Categories().

#include "jucekelvoralib/src/PresetBrowser/Filters/SmartFilledController.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace JuceKelvoraLib
{
class FilterCategories
{
public:
    // The eight categories in the order they are set up.
    std::array<SmartFilledController*, 8> GetFilterControllers();
    // The category that a filter type number selects in (5 and 4: the banks); null for others.
    SmartFilledController* GetCategoryOfFilterType(uint64_t type);
    // The values a category lists, as the search keeps its names (the styles of every type).
    std::vector<std::string> GetListedValuesOfFilterType(uint64_t type);
    // The packs and types filters' selections in their order; setting one refreshes its views.
    std::vector<std::string> GetSelectedPacks() const;
    std::vector<std::string> GetSelectedTypes() const;
    void SetSelectedPacks(const std::vector<std::string>& packs);
    void SetSelectedTypes(const std::vector<std::string>& types);
    // The bank filter selects exactly these banks; with notify the browser refilters.
    void SetSelectedPacks(const std::vector<std::string>& packs, bool notify);
    // The subtypes the browser lists under the type (a copy; empty when it lists none).
    std::vector<std::string> GetSubtypesOfType(const std::string& type) const;
    static std::vector<std::string> FindSubtypeList(
        const std::vector<std::pair<std::string, std::vector<std::string>>>& subtypes, const std::string& type);
    FilterTypesController& GetTypesController() { return mTypesController; }
    FilterSubtypesController& GetSubtypesController() { return mSubtypesController; }
    // The "My Banks" filter: the user's banks, apart from the banks filter of every bank.
    SmartFilledController& GetMyBanksCategory() { return mPacksController; }

    PacksController mBanksController;
    FilterTypesController mTypesController;
    FilterSubtypesController mSubtypesController;
    FilterCharacteristicsController mCharacteristicsController;
    FilterVariationsController mVariationsController;
    FilterTagsController mTagsController;
    FilterDesignersController mDesignersController;
    PacksController mPacksController;
};
} // namespace JuceKelvoraLib
