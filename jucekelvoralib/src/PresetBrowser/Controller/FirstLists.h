#pragma once

// The browser's first lists, made whole off the message thread by a reader of its own and
// handed over in one step: what the filters and the result list showed when they were read,
// and the lists the views read.

#include "jucekelvoralib/src/Preset/Manager/IPlaylistController.h"
#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserModel.h"
#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"
#include "jucekelvoralib/src/PresetBrowser/Database/SqlFragment.h"
#include "jucekelvoralib/src/PresetBrowser/Filters/ResultListState.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistImportRecords.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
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
    SResultListState mList;
    uint32_t mInstrumentKey = 0;
    // The main slot's current preset, whose path the reader looks up (not compared: a preset
    // applied later is looked up when the lists are taken).
    PresetDataId mCurrentPreset;
    // The instrument the info viewer finds that preset's row by (a host multi-instrument's
    // first slot's); not compared.
    int32_t mCurrentInstrument = 0;
    // The playlists have no connection yet: the reader opens theirs for the import that
    // follows the lists (not compared).
    bool mOpensPlaylists = false;
    // The playlists' first import is due: the reader makes its first step (not compared).
    std::optional<SPlaylistImportPlan> mPlaylistImport;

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
    ResultEntries mEntries;
    SSqlFragment mFilterQuery;
    // The current preset's file; empty when it has none in the library.
    std::string mCurrentPresetPath;
    // What the views' first update asks about that preset.
    SLookupAnswers mLookups;
    std::unique_ptr<Database> mPlaylistDatabase;
    std::unique_ptr<SPlaylistImportRead> mPlaylistImport;
};

// The browser's wait for its first lists and their hand-over (message thread).
struct SFirstListsWait
{
    bool mDeferInitialLists = false;
    // Initialize left the first lists for the first reader; refreshes wait for it too.
    bool mInitialListsPending = false;
    // The main slot's current preset was applied before the first reader: its entry is looked
    // up when the lists are made.
    bool mSelectCurrentWhenPrepared = false;
    // The filter categories' descriptions wait for the first lists too.
    bool mDescriptionsPending = false;
    // The steps a step kept until the library is listed, in their order.
    std::vector<std::function<void()>> mStepsKeptUntilListed;
    std::vector<std::function<void()>> mCallsWhenListsArrive;
    // While the first lists are handed over: what the reader's lookups found. On a reader:
    // where it records them.
    const SLookupAnswers* mLookupAnswers = nullptr;
    SLookupAnswers* mLookupRecord = nullptr;
};
} // namespace JuceKelvoraLib
