#pragma once

// The browser's first lists, made whole off the message thread by a reader of its own and
// handed over in one step: what the filters and the result list showed when they were read,
// and the lists the views read.

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserModel.h"
#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"
#include "jucekelvoralib/src/PresetBrowser/Database/SqlFragment.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace JuceKelvoraLib
{
// What decides the lists: the lists read for one state are shown only while the browser is
// still in it.
struct SListState
{
    // The eight filter categories in the order GetFilterControllers gives them.
    std::array<std::set<std::string>, 8> mSelections;
    std::array<bool, 8> mEnabled{};
    std::string mSearchText;
    bool mFavoritesOnly = false;
    bool mFavoritesFirst = false;
    bool mFeaturedFirst = false;
    bool mRecentOnly = false;
    bool mUserPresetsOnly = false;
    bool mMyBanksMode = false;
    bool mShuffle = false;
    bool mFilterFastPaths = true;
    bool mCategoryRefillInOnePass = true;
    int32_t mSortOrder = 1;
    bool mSortDescending = false;
    int32_t mSecondarySortOrder = 3;
    bool mSecondarySortDescending = false;
    uint32_t mInstrumentKey = 0;
    // The main slot's current preset, whose path the reader looks up (not compared: a preset
    // applied later is looked up when the lists are taken).
    PresetDataId mCurrentPreset;
    // The playlists have no connection yet: the reader opens theirs for the import that
    // follows the lists (not compared).
    bool mOpensPlaylists = false;

    bool operator==(const SListState& other) const;
    bool operator!=(const SListState& other) const { return !(*this == other); }
};

// One category's lists.
struct SCategoryLists
{
    std::map<std::string, std::string> mDescriptions;
    std::vector<std::string> mValues;
    std::set<std::string> mSelectedValues;
    std::set<std::string> mAvailableValues;
};

// Statements with their values, and the rows each gave.
struct SLookupAnswers
{
    static std::string Key(const std::string& sql, const SqlValues& values);
    std::map<std::string, Database::Rows> mRows;
};

struct SFirstLists
{
    SListState mState;
    std::array<SCategoryLists, 8> mCategories;
    std::vector<std::pair<std::string, std::vector<std::string>>> mSubtypesByType;
    std::map<std::string, std::vector<std::string>> mCharacteristicsByType;
    std::vector<std::pair<std::string, int32_t>> mDesignerCounts;
    std::vector<PresetBrowserEntry> mEntries;
    SSqlFragment mFilterQuery;
    // The current preset's file; empty when it has none in the library.
    std::string mCurrentPresetPath;
    // What the views' first update asks about that preset.
    SLookupAnswers mLookups;
    std::unique_ptr<Database> mPlaylistDatabase;
};
} // namespace JuceKelvoraLib
