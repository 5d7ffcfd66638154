// The browser's side of its result query (ResultQuery.h): the sources it reads (its hooks
// and conditions are BrowserHooks.h's), and the query's step the tests reach through the browser.

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

namespace JuceKelvoraLib
{
SResultQuerySources PresetBrowserController::QuerySources()
{
    return {mModel,
            mBanksController,
            mTypesController,
            mSubtypesController,
            mCharacteristicsController,
            mVariationsController,
            mTagsController,
            mDesignersController,
            mPacksController,
            mInstrumentKey,
            mRandomEngine};
}

void PresetBrowserController::BuildFilterQuery(const std::string& searchText, bool favoritesOnly, bool favoritesFirst,
                                               bool featuredFirst, bool recentOnly, bool userPresetsOnly,
                                               int32_t sortOrder, bool sortDescending, int32_t secondarySortOrder,
                                               bool secondarySortDescending)
{
    mQuery.BuildFilterQuery(searchText, favoritesOnly, favoritesFirst, featuredFirst, recentOnly, userPresetsOnly,
                            sortOrder, sortDescending, secondarySortOrder, secondarySortDescending);
}
} // namespace JuceKelvoraLib
