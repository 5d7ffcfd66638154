// The filter query: the browser's result list from its search text, the selections of the
// filter categories, the result modes and the sort orders, then the values each category
// still offers under the other categories' filters.

#include "jucekelvoralib/src/PresetBrowser/Database/DatabaseLog.h"
#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserTexts.h"
#include "jucekelvoralib/src/PresetBrowser/Database/SearchIndex.h"
#include "jucekelvoralib/src/PresetBrowser/Filters/ResultColumns.h"

#include "basictools/Timing.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace JuceKelvoraLib
{
namespace
{
bool RankedFeaturedFirst(const ResultColumns::SSortKey& key, bool featuredFirst)
{
    using ResultColumns::EFeatured;
    return key.mFeatured == EFeatured::kAlways || (key.mFeatured == EFeatured::kWhenFeaturedFirst && featuredFirst);
}

// The expression of a sort key; empty for no order.
std::string SortExpression(int32_t order, bool descending, bool featuredFirst)
{
    const ResultColumns::SSortKey* key = ResultColumns::FindSortKey(order);
    if (key == nullptr)
        return {};
    const std::string featured =
        RankedFeaturedFirst(*key, featuredFirst) ? std::string(ResultColumns::kFeaturedExpression) + " DESC, " : "";
    return featured + key->mExpression + (descending ? " DESC " : " ASC ");
}

// The same keys as terms, for the order put beside the statement.
void AppendSortTerms(std::vector<SSortTerm>& terms, int32_t order, bool descending, bool featuredFirst)
{
    const ResultColumns::SSortKey* key = ResultColumns::FindSortKey(order);
    if (key == nullptr)
        return;
    if (RankedFeaturedFirst(*key, featuredFirst))
        terms.push_back({ResultColumns::kFeaturedExpression, true, LeanRows::ESortSource::kFeatured});
    terms.push_back({key->mExpression, descending, key->mSource});
}

int ReadFirstColumnIntoSet(void* param, int columnCount, char** texts, char** /*names*/)
{
    if (columnCount >= 1 && texts[0] != nullptr)
        static_cast<std::set<std::string>*>(param)->insert(texts[0]);
    return 0;
}

SSqlFragment Conditions(const SSqlFragment& base, std::initializer_list<const SSqlFragment*> pieces)
{
    SSqlFragment conditions = base;
    for (const SSqlFragment* piece : pieces)
        AppendSqlCondition(conditions, *piece);
    return conditions;
}

// Blanks go on both sides and no word is split; "%" and "_" keep their wildcard meaning.
std::string SearchPattern(const std::string& searchText)
{
    std::string pattern = "%";
    for (const char c : searchText)
        if (c != ' ')
            pattern += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    pattern += "%";
    return pattern;
}

// The keys of the presets the search finds: by name or comment, or by one of their tags.
SSqlFragment SearchKeysQuery(const std::string& searchText)
{
    const std::string pattern = SearchPattern(searchText);
    return SSqlFragment("SELECT key_id FROM Preset_Id WHERE REPLACE(LOWER(name), ' ', '') LIKE ? OR "
                        "REPLACE(LOWER(comment), ' ', '') LIKE ? UNION SELECT pt.preset_key FROM Preset_Tags pt "
                        "WHERE pt.tag_key IN (SELECT key_id FROM Tags WHERE REPLACE(LOWER(name), ' ', '') LIKE ?)",
                        {pattern, pattern, pattern});
}

// The presets the search finds, as a condition on their keys, looked up once for all the
// value lists: they need no rank, and without the tag join each preset is one row.
SSqlFragment SearchKeysCondition(Database& database, const std::string& searchText)
{
    if (searchText.empty())
        return {};
    const SSqlFragment query = SearchKeysQuery(searchText);
    std::vector<std::string> keys;
    if (database.ExecuteList(query.mText, &keys, query.mValues) != 0)
        // Each value query then looks the keys up itself.
        return " pi.key_id IN (" + query + ") ";
    std::string list;
    for (const std::string& key : keys)
        list += (list.empty() ? "" : ",") + std::to_string(std::strtoll(key.c_str(), nullptr, 10));
    return SSqlFragment(" pi.key_id IN (" + list + ") ");
}
} // namespace

SSqlFragment ResultQuery::BuildSearchRankColumn(const std::string& searchText)
{
    if (searchText.empty())
        return {};
    const std::string pattern = SearchPattern(searchText);
    return SSqlFragment(", CASE WHEN REPLACE(LOWER(pi.name), ' ', '') LIKE ? THEN 1 WHEN "
                        "REPLACE(LOWER(pi.comment), ' ', '') LIKE ? THEN 2 WHEN REPLACE(LOWER(ta.name), ' ', '') "
                        "LIKE ? THEN 3 END search_found ",
                        {pattern, pattern, pattern});
}

SSqlFragment ResultQuery::BuildPresetRowSelect(const std::string& searchText)
{
    return kSelectDistinctPresetRows + BuildSearchRankColumn(searchText) + kFromPresetId;
}

void ResultQuery::BuildFilterConditions(const std::string& searchText, SFilterConditions& conditions,
                                                    bool categoriesOff)
{
    conditions.mSearch.clear();
    if (!categoriesOff)
    {
        mCharacteristicsController.BuildCondition(" AND ", conditions.mCharacteristic, conditions.mExtraJoins);
        mBanksController.BuildCondition(" OR ", conditions.mPack, conditions.mExtraJoins);
        mTypesController.BuildCondition(" OR ", conditions.mType, conditions.mExtraJoins);
        mVariationsController.BuildCondition(" OR ", conditions.mVariation, conditions.mExtraJoins);
        mDesignersController.BuildCondition(" OR ", conditions.mDesigner, conditions.mExtraJoins);
    }
    else
        conditions.mType.clear();
    conditions.mInstrument = GetInstrumentCondition(mModel.mInstrumentKeys, true);
    if (!searchText.empty())
        conditions.mSearch = SSqlFragment(" search_found ");
    AppendSqlCondition(conditions.mBase, GetVisibilityCondition());
    AppendSqlCondition(conditions.mBase, GetExcludedInstrumentsCondition());
    ExtendFilterQuery(conditions);
}

void ResultQuery::BuildFilterQuery(const std::string& searchText, bool favoritesOnly, bool favoritesFirst,
                                               bool featuredFirst, bool recentOnly, bool userPresetsOnly,
                                               int32_t sortOrder, bool sortDescending, int32_t secondarySortOrder,
                                               bool secondarySortDescending)
{
    mList.mSearchText = searchText;
    mList.mFavoritesOnly = favoritesOnly;
    mList.mFavoritesFirst = favoritesFirst;
    mList.mFeaturedFirst = featuredFirst;
    mList.mRecentOnly = recentOnly;
    mList.mUserPresetsOnly = userPresetsOnly;
    mList.mSortOrder = sortOrder;
    mList.mSortDescending = sortDescending;
    mList.mSecondarySortOrder = secondarySortOrder;
    mList.mSecondarySortDescending = secondarySortDescending;
    CTiming timing("Time to filterPresetList", 2, true);

    // With the index, the search's keys and ranks are found once, and the rows join them: no
    // tag join, no rank evaluated on every row. Without a search text the tag join only
    // repeated each row, which DISTINCT folded again. A library without the index keeps the
    // query as it always was.
    bool indexed = false;
    // The last search's table is that search's: a new text writes its own.
    mFoundTablePending = false;
    if (!searchText.empty() && mModel.mSearchIndexReady)
    {
        const std::string pattern = SearchPattern(searchText);
        // While the kept rows serve, their texts answer the search; the table waits.
        indexed = FindInKeptTexts(pattern);
        if (!indexed)
        {
            // The found keys' writes are the connection's own: what is kept of the library
            // at the stamp before still serves after them.
            LeanRows::LeanRowCache::SStamp before;
            LeanRows::LeanRowCache::SStamp after;
            const bool stamped = LeanRows::LeanRowCache::ReadStamp(mModel.mDatabase, before);
            indexed = FillSearchFound(mModel.mDatabase, pattern) == 0;
            if (indexed && stamped && LeanRows::LeanRowCache::ReadStamp(mModel.mDatabase, after))
                AdvanceStamp(before, after);
        }
    }
    const bool plainRows = indexed || (searchText.empty() && mModel.mSearchIndexReady);

    SFilterConditions pieces;
    BuildFilterConditions(searchText, pieces, false);
    if (indexed)
        pieces.mSearch.clear();
    const size_t characteristics = mCharacteristicsController.mSelectedValues.size();
    const bool grouped = mCharacteristicsController.mEnabled && characteristics > 0;
    const auto mainConditions = [&](const SFilterConditions& from) {
        SSqlFragment where = Conditions(from.mBase, {&from.mPack, &from.mType, &from.mCharacteristic,
                                                     &from.mInstrument, &from.mVariation, &from.mDesigner,
                                                     &from.mSearch});
        if (grouped)
            // Distinct keys: the tag join repeats a preset's rows once per tag.
            where += " GROUP BY pi.key_id  HAVING COUNT(DISTINCT c0.key_id) = " + std::to_string(characteristics) + " ";
        for (const auto& [on, mode] : {std::pair<bool, const char*>{favoritesOnly, " ( pi.favorite=1 ) "},
                                       {recentOnly, " ( pi.time_last_open IS NOT 0 ) "},
                                       {userPresetsOnly, " ( p.factory=0 ) "}})
            if (on)
            {
                // After HAVING the modes join the group's condition.
                if (grouped)
                    where += std::string(" AND ") + mode;
                else
                    AppendSqlCondition(where, SSqlFragment(mode));
            }
        for (const std::string& hooked : {GetLeadingFilterCondition(), GetTrailingFilterCondition()})
            if (!hooked.empty())
            {
                if (grouped)
                    where += " AND " + hooked;
                else
                    AppendSqlCondition(where, SSqlFragment(hooked));
            }
        return where;
    };
    const SSqlFragment main = mainConditions(pieces);
    const std::string limit = recentOnly ? " LIMIT 100 " : "";

    const std::string first = SortExpression(sortOrder, sortDescending, featuredFirst);
    const std::string second = SortExpression(secondarySortOrder, secondarySortDescending, featuredFirst);
    std::string ordering;
    if (!first.empty() && second.empty())
        ordering = " ORDER BY " + first;
    else if (!first.empty())
        ordering = std::string(" ORDER BY ") + (searchText.empty() ? "" : " cast(search_found as text) ASC, ") +
                   (favoritesFirst ? " favorite DESC, " : "") + (recentOnly ? " pi.time_last_open DESC, " : "") +
                   first + ", " + second;

    const std::string joins =
        (plainRows ? kPresetValueJoins : kPresetRowJoins) + std::to_string(mInstrumentKey) + pieces.mExtraJoins;
    // Without the tag join and the characteristics' joins every other join meets at most one
    // row per preset: DISTINCT would only sort all the rows once more.
    const bool distinct = !(plainRows && pieces.mExtraJoins.empty());
    const std::string rowSelect = distinct ? kSelectDistinctPresetRows : "SELECT pi.key_id," + kPresetRowColumns;
    // CROSS JOIN keeps the found keys first: the planner, knowing nothing of the temporary
    // table, would walk every preset and look each up in it.
    const std::string fromFound =
        std::string(" FROM ") + kSearchFoundTable + " found CROSS JOIN Preset_Id pi ON pi.key_id = found.key_id ";
    const SSqlFragment select = !plainRows ? BuildPresetRowSelect(searchText)
                                : indexed  ? SSqlFragment(rowSelect + ", found.rank search_found" + fromFound)
                                           : SSqlFragment(rowSelect + kFromPresetId);
    mLastFilterQuery = select + joins + main + ordering + limit;
    LogDatabase(CLog::kDebug, "[Filter Query] ", mLastFilterQuery.mText);

    // The rows without the bank join read the banks' factory flag through their keys.
    std::string mainOnly;
    std::string leanMainOnly;
    for (const auto& [on, mode, lean] :
         {std::tuple<bool, const char*, const char*>{favoritesOnly, " ( pi.favorite=1 ) ", " ( pi.favorite=1 ) "},
          {recentOnly, " ( pi.time_last_open IS NOT 0 ) ", " ( pi.time_last_open IS NOT 0 ) "},
          {userPresetsOnly, " ( p.factory=0 ) ", " ( pi.pack IN (SELECT key_id FROM Packs WHERE factory=0) ) "}})
        if (on)
        {
            mainOnly += (mainOnly.empty() ? "" : " AND ") + std::string(mode);
            leanMainOnly += (leanMainOnly.empty() ? "" : " AND ") + std::string(lean);
        }
    for (const std::string& hooked : {GetLeadingFilterCondition(), GetTrailingFilterCondition()})
        if (!hooked.empty())
        {
            mainOnly += (mainOnly.empty() ? "" : " AND ") + hooked;
            leanMainOnly += (leanMainOnly.empty() ? "" : " AND ") + hooked;
        }
    bool listsDone = false;
    // Each way of reading the rows empties the result list or writes over it.
    mModel.mPendingIndex = -1;
    // Rows that no join repeats and no LIMIT cuts come unsorted, with their sort keys, and are
    // ordered here: SQLite's sorter would carry every row's 22 columns through its sort.
    if (mList.mFilterFastPaths && !distinct && limit.empty())
    {
        std::vector<SSortTerm> terms;
        if (!first.empty())
        {
            if (!second.empty())
            {
                if (!searchText.empty())
                    terms.push_back({kRankSortTerm, false});
                if (favoritesFirst)
                    terms.push_back({"favorite", true});
            }
            AppendSortTerms(terms, sortOrder, sortDescending, featuredFirst);
            if (!second.empty())
                AppendSortTerms(terms, secondarySortOrder, secondarySortDescending, featuredFirst);
        }
        std::string keyColumns;
        for (const SSortTerm& term : terms)
            keyColumns += ", " + term.mExpression;
        const auto rowsWith = [&](const SSqlFragment& more, const SSqlFragment& conditions) {
            return (indexed ? rowSelect + ", found.rank search_found" + keyColumns + more + fromFound
                            : rowSelect + keyColumns + more + kFromPresetId) +
                   joins + conditions;
        };
        // One statement for the rows and the value lists: the presets the categories' own
        // conditions leave out still count for the other categories' lists.
        if (CanListValuesInOnePass())
        {
            const SSqlFragment common =
                Conditions(pieces.mBase, {&pieces.mCharacteristic, &pieces.mInstrument, &pieces.mSearch});
            listsDone =
                ReadLeanRowsAndLists(pieces, common, leanMainOnly, indexed ? fromFound : kFromPresetId, indexed, terms);
            if (!listsDone)
            {
                FillPendingSearchFound();
                SResultRowsRead read = StartResultRows(indexed, terms);
                listsDone = RunValueListPass(rowsWith(BuildValueListColumns(pieces, mainOnly), common),
                                             read.mFirstSortColumn + static_cast<int>(terms.size()), &read,
                                             nullptr, FixedValueListFlags(pieces, mainOnly));
                FinishResultRows(terms);
            }
        }
        // A failed statement leaves the rows to the query alone, and the lists to their own.
        if (!listsDone)
        {
            FillPendingSearchFound();
            ReadOrderedResultRows(rowsWith({}, main), indexed, terms);
        }
    }
    else
    {
        FillPendingSearchFound();
        // clear() keeps the reserved capacity.
        mModel.mEntries.clear();
        ExecuteFragment(mModel.mDatabase, mLastFilterQuery, &ReadPresetEntryRow, &mModel);
    }
    if (mList.mShuffle)
        mModel.mEntries.Shuffle(favoritesOnly, mRandomEngine);
    mModel.mSelectedIndex =
        mModel.mCurrentPresetPath.empty() ? -1 : mModel.mEntries.FindFilePath(mModel.mCurrentPresetPath);

    // Each category's own condition stays out of its text, so its panel keeps offering the
    // alternatives to its selection. The value lists take the found keys instead of the rank
    // and skip the tag join: the rank would be evaluated on every tag row of every preset.
    SFilterConditions valuePieces = pieces;
    valuePieces.mSearch = indexed ? SSqlFragment(std::string(" pi.key_id IN (SELECT key_id FROM ") +
                                                 kSearchFoundTable + ") ")
                                  : SearchKeysCondition(mModel.mDatabase, searchText);
    const SFilterConditions& v = valuePieces;
    // The value lists' statements below name the found keys' table.
    if (!listsDone)
        FillPendingSearchFound();
    const std::string valueJoins = kPresetValueJoins + std::to_string(mInstrumentKey) + pieces.mExtraJoins;
    struct SValueQuery
    {
        SmartFilledController* mController;
        const char* mAlias;
        SSqlFragment mConditions;
    };
    const SSqlFragment typeConditions = Conditions(
        v.mBase, {&v.mPack, &v.mCharacteristic, &v.mInstrument, &v.mVariation, &v.mDesigner, &v.mSearch});
    const SValueQuery queries[] = {
        {&mCharacteristicsController, "c", mainConditions(v)},
        {&mVariationsController, "v",
         Conditions(v.mBase, {&v.mPack, &v.mType, &v.mCharacteristic, &v.mInstrument, &v.mDesigner, &v.mSearch})},
        {&mTypesController, "t", typeConditions},
        {&mSubtypesController, "st", typeConditions},
        {&mBanksController, "p",
         Conditions(v.mBase, {&v.mType, &v.mCharacteristic, &v.mInstrument, &v.mVariation, &v.mDesigner, &v.mSearch})},
        {&mDesignersController, "sd",
         Conditions(v.mBase, {&v.mPack, &v.mType, &v.mCharacteristic, &v.mInstrument, &v.mVariation, &v.mSearch})},
    };
    if (listsDone || (mList.mFilterFastPaths && !grouped && pieces.mExtraJoins.empty() &&
                      RefreshValueListsInOnePass(valuePieces, valueJoins, mainOnly)))
        return;
    for (const SValueQuery& query : queries)
    {
        if (!query.mController->mEnabled)
            continue;
        const SSqlFragment text =
            query.mController->BuildValuesQuery(valueJoins, query.mConditions, query.mAlias, {});
        std::set<std::string> available;
        if (ExecuteFragment(mModel.mDatabase, text, &ReadFirstColumnIntoSet, &available) != 0)
        {
            LogDatabase(CLog::kWarning, "[Filter] available values of ", query.mController->mCategory.label,
                        " not refreshed");
            continue;
        }
        query.mController->mAvailableValues = std::move(available);
        query.mController->UpdateComponent();
    }
}
} // namespace JuceKelvoraLib
