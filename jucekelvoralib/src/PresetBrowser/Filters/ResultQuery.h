#pragma once

// The browser's result query, a part the browser controller owns: the list state it runs for,
// the filter query with its conditions and hooks, the result rows read and put in order beside
// the statement, and the values each filter category still offers (one pass where it can).
// What it asks of the browser (its hooks and conditions, the categories' owner) comes through
// IResultQueryHooks.

#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserModel.h"
#include "jucekelvoralib/src/PresetBrowser/Database/CategoryTables.h"
#include "jucekelvoralib/src/PresetBrowser/Database/LeanRowCache.h"
#include "jucekelvoralib/src/PresetBrowser/Database/SearchTexts.h"
#include "jucekelvoralib/src/PresetBrowser/Database/SqlFragment.h"
#include "jucekelvoralib/src/PresetBrowser/Filters/CategoryRefillCache.h"
#include "jucekelvoralib/src/PresetBrowser/Filters/KeptRowOrder.h"
#include "jucekelvoralib/src/PresetBrowser/Filters/ResultListState.h"
#include "jucekelvoralib/src/PresetBrowser/Filters/ResultQueryHooks.h"
#include "jucekelvoralib/src/PresetBrowser/Filters/ResultQueryRecords.h"
#include "jucekelvoralib/src/PresetBrowser/Filters/ResultRowOrder.h"
#include "jucekelvoralib/src/PresetBrowser/Filters/SmartFilledController.h"

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
// The browser's objects the query reads and fills, under the names its steps use; they
// outlive it.
struct SResultQuerySources
{
    PresetBrowserModel& mModel;
    PacksController& mBanksController;
    FilterTypesController& mTypesController;
    FilterSubtypesController& mSubtypesController;
    FilterCharacteristicsController& mCharacteristicsController;
    FilterVariationsController& mVariationsController;
    FilterTagsController& mTagsController;
    FilterDesignersController& mDesignersController;
    PacksController& mPacksController;
    // The instrument whose featured rows and variations the rows join.
    const uint32_t& mInstrumentKey;
    std::mt19937& mRandomEngine;
};

class ResultQuery : private SResultQuerySources
{
public:
    ResultQuery(const SResultQuerySources& sources, IResultQueryHooks& hooks);
    ResultQuery(const ResultQuery&) = delete;
    ResultQuery& operator=(const ResultQuery&) = delete;

    // The sort term of a search's rank, when a second sort order follows it.
    static constexpr const char* kRankSortTerm = "cast(found.rank as text)";

    SResultListState& List() { return mList; }
    const SResultListState& List() const { return mList; }
    // The list state the views, the hardware and the tests set and read one field at a time.
    void SetSearchText(const std::string& text) { mList.mSearchText = text; }
    const std::string& GetSearchText() const { return mList.mSearchText; }
    void SetShuffle(bool shuffle) { mList.mShuffle = shuffle; }
    void SetMyBanksMode(bool on) { mList.mMyBanksMode = on; }
    void SetFilterFastPaths(bool on) { mList.mFilterFastPaths = on; }
    void SetCategoryRefillInOnePass(bool on) { mList.mCategoryRefillInOnePass = on; }
    bool IsFavoritesOnly() const { return mList.mFavoritesOnly; }
    bool IsRecentOnly() const { return mList.mRecentOnly; }
    bool IsUserPresetsOnly() const { return mList.mUserPresetsOnly; }
    int32_t GetSortOrder() const { return mList.mSortOrder; }
    bool IsSortDescending() const { return mList.mSortDescending; }
    int32_t GetSecondarySortOrder() const { return mList.mSecondarySortOrder; }
    bool IsSecondarySortDescending() const { return mList.mSecondarySortDescending; }
    bool IsFeaturedFirst() const { return mList.mFeaturedFirst; }
    bool IsFavoritesFirst() const { return mList.mFavoritesFirst; }

    // The result list and the values still available per category; the arguments become the
    // list state.
    void BuildFilterQuery(const std::string& searchText, bool favoritesOnly, bool favoritesFirst, bool featuredFirst,
                          bool recentOnly, bool userPresetsOnly, int32_t sortOrder, bool sortDescending,
                          int32_t secondarySortOrder, bool secondarySortDescending);
    void BuildFilterConditions(const std::string& searchText, SFilterConditions& conditions, bool categoriesOff);
    // The rank column of a search (1 name, 2 comment, 3 tag), its pattern bound three times;
    // empty without a search text.
    static SSqlFragment BuildSearchRankColumn(const std::string& searchText);
    static SSqlFragment BuildPresetRowSelect(const std::string& searchText);
    // The last filter query, with its bound values: the statement whose rows, in its order,
    // the result list holds. A search answered in memory names the found keys' table, which
    // is filled when the text is asked for: whoever runs the text finds it filled.
    const SSqlFragment& GetLastFilterQuery() const
    {
        // The query is never a const object: the browser that owns it hands it out as const.
        const_cast<ResultQuery*>(this)->FillPendingSearchFound();
        return mLastFilterQuery;
    }
    SSqlFragment& LastFilterQuery()
    {
        FillPendingSearchFound();
        return mLastFilterQuery;
    }
    // The smart-filled controllers' lists (their values in order, the subtypes' groups, the
    // characteristics' types and the designers' counts) from one pass over the presets, the
    // categories' small tables and one lookup per tag and characteristic through the link
    // indexes. False, with no list changed, when a statement failed, the indexes are missing
    // or a category restricts its values.
    bool RefillValueListsInOnePass(const SFilterConditions& pieces);
    // The filter query's text rows into the model (param): 22 columns, 23 with a search text's rank.
    static int ReadPresetEntryRow(void* model, int columnCount, char** texts, char** names);

private:
    // The records of the steps: ResultQueryRecords.h.
    static int ReadTypedEntryRow(void* read, const PlatformSqlite::SSqliteApi& api, sqlite3_stmt* statement);
    // The same fields from the columns of LeanRows and the category rows of read.mRefs, into
    // read.mStaged; FinishLeanResultRows makes the entries from them in order.
    static int ReadLeanEntryRow(void* read, const PlatformSqlite::SSqliteApi& api, sqlite3_stmt* statement);
    // The same from the cached row of read.mRefs, the sort terms' columns from the statement.
    static int ReadCachedEntryRow(SResultRowsRead& read, const PlatformSqlite::SSqliteApi& api,
                                  sqlite3_stmt* statement);
    // The staged rows in order become the result list, pointing into the cache's rows when
    // they came from it, else into a store made of them.
    void FinishLeanResultRows(const std::vector<SSortTerm>& terms, bool cached, bool keptOrder,
                              bool afterLead = false);
    // Resets the order and empties the result list (the lean rows keep it until they are
    // made, and write over its entries).
    SResultRowsRead StartResultRows(bool rankColumn, const std::vector<SSortTerm>& terms);
    void StartRowOrder(const std::vector<SSortTerm>& terms);
    void FinishResultRows(const std::vector<SSortTerm>& terms);
    // The rows of `query` so read. Answers the statement's code.
    int ReadOrderedResultRows(const SSqlFragment& query, bool rankColumn, const std::vector<SSortTerm>& terms);
    // The value lists of the categories from one pass over the presets: each row carries the
    // ids and names of its type, subtype, variation, bank and designer from column
    // valueColumns on, then a flag per category's own condition and one for the conditions
    // of the result list alone; the characteristics come from the links of the presets that
    // meet every condition. With a sink, those presets' rows go to it too. False, with no
    // list changed, when a statement failed.
    bool CanListValuesInOnePass() const;
    // Without names, the flags alone (the ids are the lean rows' own).
    static SSqlFragment BuildValueListColumns(const SFilterConditions& pieces, const std::string& mainOnly,
                                              bool withNames = true);
    // The flags every row has when no category's own condition can fail (none is read
    // then); -1 otherwise.
    static int64_t FixedValueListFlags(const SFilterConditions& pieces, const std::string& mainOnly);
    // With tables, the rows are lean (LeanRows) and valueColumns is that of the flags.
    bool RunValueListPass(const SSqlFragment& query, int valueColumns, SResultRowsRead* rows,
                          const SCategoryTables* tables = nullptr, int64_t fixedFlags = -1);
    bool RefreshValueListsInOnePass(const SFilterConditions& pieces, const std::string& joins,
                                    const std::string& mainOnly);
    // The result rows and the value lists from one statement over the presets alone, the
    // category tables read once into mCategoryTables: mainOnly may name no joined table, and
    // from is the rows' FROM (the presets, or the search's found keys with them). False, with
    // nothing changed but the rows read so far, when a condition names a joined table or a
    // statement failed.
    bool ReadLeanRowsAndLists(const SFilterConditions& pieces, const SSqlFragment& common,
                              const std::string& mainOnly, const std::string& from, bool indexed,
                              const std::vector<SSortTerm>& terms);
    // The search's found keys and ranks from the texts kept with the kept rows (mFoundKeys,
    // mFoundRanks), the temporary table left to fill until a statement names it. False,
    // nothing changed, when the kept rows do not serve the database as it is now or the
    // pattern is the index's to answer.
    bool FindInKeptTexts(const std::string& pattern);
    // The temporary table of a search answered in memory filled by the index, once; false
    // when that failed (logged).
    bool FillPendingSearchFound();
    // Around the search's own writes into its temporary table: what was kept at the stamp
    // before serves at the stamp after.
    void AdvanceStamp(const LeanRows::LeanRowCache::SStamp& before, const LeanRows::LeanRowCache::SStamp& after);

    // The browser's hooks under the names the query's steps call them by.
    void ExtendFilterQuery(SFilterConditions& conditions) { mHooks.ExtendFilterQuery(conditions); }
    std::string GetLeadingFilterCondition() { return mHooks.GetLeadingFilterCondition(); }
    std::string GetTrailingFilterCondition() { return mHooks.GetTrailingFilterCondition(); }
    std::string GetInstrumentCondition(const std::vector<std::string>& keys, bool withExclusion) const
    {
        return mHooks.GetInstrumentCondition(keys, withExclusion);
    }
    std::string GetExcludedInstrumentsCondition() const { return mHooks.GetExcludedInstrumentsCondition(); }
    std::string GetVisibilityCondition() const { return mHooks.GetVisibilityCondition(); }
    std::array<SmartFilledController*, 8> GetFilterControllers() { return mHooks.GetFilterControllers(); }

    IResultQueryHooks& mHooks;

    SResultListState mList;
    SSqlFragment mLastFilterQuery;
    ResultRowOrder mResultRowOrder;
    std::vector<LeanRows::ESortSource> mSortSources;
    // Whether the library's LOWER changes ASCII letters only (no ICU): the lowered name is
    // then made beside the statement. -1 until asked.
    int mAsciiLower = -1;
    // Shared with the row stores that refer to it; each reading makes a new one.
    std::shared_ptr<SCategoryTables> mCategoryTables = std::make_shared<SCategoryTables>();
    LeanRows::LeanRowCache mLeanRowCache;
    // The value lists' pass over every preset, kept while the database is unchanged.
    SCategoryRefillCache mRefillCache;
    LeanRows::SStagedRows mStagedRows;
    KeptRowOrder mKeptRowOrder;
    SRecordedRows mRecordedRows;
    std::vector<std::pair<int64_t, SSortValue>> mFoundRanks;
    // The texts a search compares, read with a fill of the kept rows; the last search's keys
    // found in them, not yet in the temporary table while mFoundTablePending.
    LeanRows::SearchTexts mSearchTexts;
    LeanRows::SFoundKeys mFoundKeys;
    std::string mPendingPattern;
    bool mFoundTablePending = false;
    std::vector<uint32_t> mKeptOrder;
    std::vector<uint8_t> mKeptLeads;
    std::vector<ResultEntries::SKeptRow> mKeptRows;
    std::vector<int64_t> mMatchedKeys;
    std::vector<uint32_t> mMatchedRows;
    std::vector<SReplayedRow> mReplayedRows;
};
} // namespace JuceKelvoraLib
