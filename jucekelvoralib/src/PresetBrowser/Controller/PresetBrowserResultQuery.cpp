// The browser's side of its result query (ResultQuery.h): the hooks and conditions it asks
// for, and the query's step the tests reach through the browser.

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

namespace JuceKelvoraLib
{
struct PresetBrowserController::QueryHooks final : IResultQueryHooks
{
    explicit QueryHooks(PresetBrowserController& owner) : mOwner(owner) {}

    void ExtendFilterQuery(SFilterConditions& conditions) override { mOwner.ExtendFilterQuery(conditions); }
    std::string GetLeadingFilterCondition() override { return mOwner.GetLeadingFilterCondition(); }
    std::string GetTrailingFilterCondition() override { return mOwner.GetTrailingFilterCondition(); }
    std::string GetInstrumentCondition(const std::vector<std::string>& keys, bool withExclusion) const override
    {
        return mOwner.GetInstrumentCondition(keys, withExclusion);
    }
    std::string GetExcludedInstrumentsCondition() const override { return mOwner.GetExcludedInstrumentsCondition(); }
    std::string GetVisibilityCondition() const override { return mOwner.GetVisibilityCondition(); }
    std::array<SmartFilledController*, 8> GetFilterControllers() override { return mOwner.GetFilterControllers(); }
    bool OwnsCategory(const SmartFilledController& category) const override
    {
        return category.mBrowserController == &mOwner;
    }

    PresetBrowserController& mOwner;
};

std::unique_ptr<IResultQueryHooks> PresetBrowserController::NewQueryHooks(PresetBrowserController& owner)
{
    return std::make_unique<QueryHooks>(owner);
}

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
