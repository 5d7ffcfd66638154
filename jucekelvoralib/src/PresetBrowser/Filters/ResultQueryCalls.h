#pragma once

// The result list's state and the filter query's step as the query's owner offers them to the
// views, the hardware and the tests. A base of the owner, so the owner's header lists none of
// them; the owner answers which query they reach.

#include "jucekelvoralib/src/PresetBrowser/Filters/ResultQuery.h"

#include <cstdint>
#include <string>

namespace JuceKelvoraLib
{
class ResultQueryCalls
{
public:
    virtual ~ResultQueryCalls() = default;

    void BuildFilterQuery(const std::string& searchText, bool favoritesOnly, bool favoritesFirst, bool featuredFirst,
                          bool recentOnly, bool userPresetsOnly, int32_t sortOrder, bool sortDescending,
                          int32_t secondarySortOrder, bool secondarySortDescending)
    {
        Query().BuildFilterQuery(searchText, favoritesOnly, favoritesFirst, featuredFirst, recentOnly,
                                 userPresetsOnly, sortOrder, sortDescending, secondarySortOrder,
                                 secondarySortDescending);
    }
    const SSqlFragment& GetLastFilterQuery() const { return Query().GetLastFilterQuery(); }
    void SetSearchText(const std::string& text) { Query().List().mSearchText = text; }
    const std::string& GetSearchText() const { return Query().List().mSearchText; }
    void SetShuffle(bool shuffle) { Query().List().mShuffle = shuffle; }
    void SetMyBanksMode(bool on) { Query().List().mMyBanksMode = on; }
    void SetFilterFastPaths(bool on) { Query().List().mFilterFastPaths = on; }
    void SetCategoryRefillInOnePass(bool on) { Query().List().mCategoryRefillInOnePass = on; }
    bool IsFavoritesOnly() const { return Query().List().mFavoritesOnly; }
    bool IsRecentOnly() const { return Query().List().mRecentOnly; }
    bool IsUserPresetsOnly() const { return Query().List().mUserPresetsOnly; }
    int32_t GetSortOrder() const { return Query().List().mSortOrder; }
    bool IsSortDescending() const { return Query().List().mSortDescending; }
    int32_t GetSecondarySortOrder() const { return Query().List().mSecondarySortOrder; }
    bool IsSecondarySortDescending() const { return Query().List().mSecondarySortDescending; }
    bool IsFeaturedFirst() const { return Query().List().mFeaturedFirst; }
    bool IsFavoritesFirst() const { return Query().List().mFavoritesFirst; }

private:
    virtual ResultQuery& Query() = 0;
    virtual const ResultQuery& Query() const = 0;
};
} // namespace JuceKelvoraLib
