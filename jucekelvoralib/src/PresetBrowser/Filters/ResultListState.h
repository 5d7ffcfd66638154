#pragma once

// What the result list is filtered and ordered by, beside the categories' selections: one
// record, so that the first lists' reader takes it and compares it whole.

#include "jucekelvoralib/src/PresetBrowser/Filters/ResultColumns.h"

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
    // On (the default), the result rows of a query without a join that repeats them come
    // unsorted and are put in the query's order beside it, the value lists come from one pass
    // over the presets when no characteristic is chosen, and so do the smart-filled
    // controllers' lists. Off runs the filter query as it stands and one statement per
    // category (the two must give the same lists, in the same order).
    bool mFilterFastPaths = true;
    // The smart-filled controllers' lists from one pass (with the fast paths on); off runs
    // one statement per category, as the comparison tests and the benchmark do.
    bool mCategoryRefillInOnePass = true;
    // Values of ResultColumns::kSortKeys.
    int32_t mSortOrder = ResultColumns::kByName;
    bool mSortDescending = false;
    int32_t mSecondarySortOrder = ResultColumns::kByDesigner;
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
