#pragma once

// What the result list is filtered and ordered by, beside the categories' selections: one
// record, so that the first lists' reader takes it and compares it whole.

#include <cstdint>
#include <string>

namespace JuceKelvoraLib
{
struct SResultListState
{
    std::string mSearchText;
    bool mFavoritesOnly = false;
    bool mFavoritesFirst = false;
    bool mFeaturedFirst = false;
    bool mRecentOnly = false;
    bool mUserPresetsOnly = false;
    bool mMyBanksMode = false;
    bool mShuffle = false;
    // On, the rows come unsorted and are ordered beside the statement, and the value lists
    // come from one pass; off runs the filter query as it stands (the same lists either way).
    bool mFilterFastPaths = true;
    bool mCategoryRefillInOnePass = true;
    int32_t mSortOrder = 1;
    bool mSortDescending = false;
    int32_t mSecondarySortOrder = 3;
    bool mSecondarySortDescending = false;

    bool operator==(const SResultListState& other) const
    {
        return mSearchText == other.mSearchText && mFavoritesOnly == other.mFavoritesOnly &&
               mFavoritesFirst == other.mFavoritesFirst && mFeaturedFirst == other.mFeaturedFirst &&
               mRecentOnly == other.mRecentOnly && mUserPresetsOnly == other.mUserPresetsOnly &&
               mMyBanksMode == other.mMyBanksMode && mShuffle == other.mShuffle &&
               mFilterFastPaths == other.mFilterFastPaths &&
               mCategoryRefillInOnePass == other.mCategoryRefillInOnePass && mSortOrder == other.mSortOrder &&
               mSortDescending == other.mSortDescending && mSecondarySortOrder == other.mSecondarySortOrder &&
               mSecondarySortDescending == other.mSecondarySortDescending;
    }
    bool operator!=(const SResultListState& other) const { return !(*this == other); }
};
} // namespace JuceKelvoraLib
