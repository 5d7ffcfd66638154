#pragma once

// The controller of one filter category in its least form: its description, its browser, the
// descriptions of its values and whether it takes part in the availability queries. The
// value queries and the panels come with the filter query.

#include "jucekelvoralib/src/PresetBrowser/BrowserRecords.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class PresetBrowserController;

class SmartFilledController
{
public:
    virtual ~SmartFilledController() = default;

    // Stores the description and the browser and loads the descriptions of the category's
    // values from the browser's database.
    virtual void Init(const FilterCategoryInfo& category, PresetBrowserController* browser);

    const std::map<std::string, std::string>& GetDescriptions() const { return mDescriptions; }

    FilterCategoryInfo mCategory;
    PresetBrowserController* mBrowserController = nullptr;
    std::map<std::string, std::string> mDescriptions;
    bool mEnabled = true;
    std::vector<std::string> mValues;
    std::set<std::string> mSelectedValues;
    std::set<std::string> mAvailableValues;
    bool mPanelsShown = true;
};

class PacksController : public SmartFilledController
{
};
class FilterTypesController : public SmartFilledController
{
};
class FilterSubtypesController : public SmartFilledController
{
};
class FilterCharacteristicsController : public SmartFilledController
{
};
class FilterVariationsController : public SmartFilledController
{
};
class FilterTagsController : public SmartFilledController
{
};
class FilterDesignersController : public SmartFilledController
{
};
} // namespace JuceKelvoraLib
