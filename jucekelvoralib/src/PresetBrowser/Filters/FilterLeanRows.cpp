// The result rows and the value lists read without the category joins: the statement carries
// the presets' own columns and category ids, and the small tables they refer to (and the
// instrument's featured rows) are read once per refilter and joined here.

#include "jucekelvoralib/src/PresetBrowser/Filters/ResultQuery.h"

#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserTexts.h"
#include "jucekelvoralib/src/PresetBrowser/Database/SearchIndex.h"
#include "jucekelvoralib/src/PresetBrowser/Filters/CategoryKeyTerms.h"

#include <algorithm>

namespace JuceKelvoraLib
{
namespace
{
// The found keys in ascending order, each with its rank as the rank's sort term reads it.
int ReadFoundRankRow(void* param, const PlatformSqlite::SSqliteApi& api, sqlite3_stmt* s)
{
    auto& found = *static_cast<std::vector<std::pair<int64_t, SSortValue>>*>(param);
    if (api.mColumnType(s, 0) != SQLITE_INTEGER)
        return 0;
    auto& [key, rank] = found.emplace_back();
    key = api.mColumnInt64(s, 0);
    ResultRowOrder::ReadValue(api, api.mColumnValue(s, 1), rank);
    return 0;
}

// The value lists' flags of the recorded rows for the category conditions of `pieces`, told
// from the kept rows' category columns; false, nothing changed, when a condition is not of
// the form the kept rows can tell or a key is not among them.
bool FlagsFromKeptRows(const SFilterConditions& pieces, const LeanRows::LeanRowCache& cache,
                       std::vector<std::pair<int64_t, int64_t>>& rows)
{
    // The main condition's bit is always set: the caller has none.
    const std::pair<const SSqlFragment*, int64_t> conditions[] = {{&pieces.mPack, kPackFlag},
                                                                  {&pieces.mType, kTypeFlag},
                                                                  {&pieces.mVariation, kVariationFlag},
                                                                  {&pieces.mDesigner, kDesignerFlag}};
    SCategoryKeyTerms terms[4];
    for (size_t i = 0; i < 4; ++i)
        if (!ParseCategoryKeyTerms(*conditions[i].first, terms[i]))
            return false;
    std::vector<int64_t> flags;
    flags.reserve(rows.size());
    for (const auto& [key, old] : rows)
    {
        const LeanRows::SCachedRow* row = cache.Find(key);
        if (row == nullptr)
            return false;
        int64_t bits = kMainFlag;
        for (size_t i = 0; i < 4; ++i)
            if (MeetsCategoryKeyTerms(terms[i], *row))
                bits |= conditions[i].second;
        flags.push_back(bits);
    }
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i].second = flags[i];
    return true;
}

bool ReadFoundRanks(Database& database, std::vector<std::pair<int64_t, SSortValue>>& found)
{
    found.clear();
    return database.ExecuteStatement(std::string("SELECT key_id, ") + ResultQuery::kRankSortTerm + " FROM " +
                                         kSearchFoundTable + " found ORDER BY key_id",
                                     {}, &ReadFoundRankRow, &found) == 0;
}
} // namespace

bool ResultQuery::ReadLeanRowsAndLists(const SFilterConditions& pieces, const SSqlFragment& common,
                                                   const std::string& mainOnly, const std::string& from,
                                                   bool indexed, const std::vector<SSortTerm>& terms)
{
    // A hook's condition may name any joined table: such a refilter keeps the joins.
    for (const std::string* text : {&common.mText, &pieces.mPack.mText, &pieces.mType.mText,
                                    &pieces.mVariation.mText, &pieces.mDesigner.mText, &mainOnly})
        if (LeanRows::NamesJoinedTable(*text))
            return false;
    if (mAsciiLower < 0)
        mAsciiLower = LeanRows::HasAsciiLower(mModel.mDatabase) ? 1 : 0;
    const bool asciiLower = mAsciiLower == 1;

    // The presets' own columns come from the cache while the database is unchanged (a
    // search's own writes into its temporary table aside, AdvanceStamp); the small tables
    // its rows refer to are kept with it. A search does not fill it.
    Database& database = mModel.mDatabase;
    LeanRows::LeanRowCache::SStamp stamp;
    const bool stamped = LeanRows::LeanRowCache::ReadStamp(database, stamp);
    bool cached = stamped && mLeanRowCache.Serves(stamp, mInstrumentKey, asciiLower);
    if (cached)
        mCategoryTables->ClearListed();
    else
    {
        mLeanRowCache.Invalidate();
        mRecordedRows.mValid = false;
        // Rows of a result list may point into the tables read last: they stay as they are.
        mCategoryTables = std::make_shared<SCategoryTables>();
        if (!mCategoryTables->Read(database, mInstrumentKey))
            return false;
        cached = stamped && !indexed &&
                 mLeanRowCache.Fill(database, mCategoryTables, stamp, mInstrumentKey, asciiLower);
    }

    mSortSources.clear();
    std::string keyColumns;
    int keyColumnCount = 0;
    // Whether the statement's only sort column is the search's rank.
    bool rankColumnOnly = true;
    for (const SSortTerm& term : terms)
    {
        // The lowered name is made here only as an ASCII-only LOWER makes it.
        const LeanRows::ESortSource source = term.mSource == LeanRows::ESortSource::kLowerName && !asciiLower
                                                 ? LeanRows::ESortSource::kColumn
                                                 : term.mSource;
        mSortSources.push_back(source);
        if (source == LeanRows::ESortSource::kColumn)
        {
            keyColumns += ", " + term.mExpression;
            ++keyColumnCount;
            rankColumnOnly = rankColumnOnly && indexed && term.mExpression == kRankSortTerm && keyColumnCount == 1;
        }
    }
    const int firstKeyColumn = cached ? 1 : LeanRows::kColumnCount + (indexed ? 1 : 0);
    const SSqlFragment valueColumns = BuildValueListColumns(pieces, mainOnly, false);
    const SSqlFragment query = (cached ? std::string("SELECT pi.key_id")
                                       : std::string(LeanRows::kSelectColumns) +
                                             (indexed ? ", found.rank search_found" : "")) +
                               keyColumns + valueColumns + from + common;

    // The result list stays until the rows are in order: its entries are written over.
    StartRowOrder(terms);
    SResultRowsRead read{&mModel, &mResultRowOrder, firstKeyColumn};
    read.mSortSources = &mSortSources;
    mStagedRows.Clear();
    read.mStaged = &mStagedRows;
    read.mCache = cached ? &mLeanRowCache : nullptr;
    mKeptRows.clear();
    read.mKept = &mKeptRows;
    read.mKeptOrder = cached && !terms.empty() && KeptRowOrder::Serves(mSortSources);
    // The same rows as the last statement gave at this stamp: played back. A search's rows
    // are the rows of its conditions without the search among the keys it found: played back
    // from the statement of those conditions when it ran at this stamp.
    const uint64_t fill = mLeanRowCache.GetFill();
    bool recording = false;
    const SSqlFragment rowsQuery = from + common;
    if (cached && !indexed && keyColumnCount == 0)
    {
        if (mRecordedRows.Serves(query, stamp, fill))
            read.mReplay = &mRecordedRows.mRows;
        // A filter change: the same rows as the recorded ones, the categories' selections
        // told from the kept rows instead of a statement over every preset.
        else if (mainOnly.empty() && mRecordedRows.ServesRows(rowsQuery, stamp, fill) &&
                 FlagsFromKeptRows(pieces, mLeanRowCache, mRecordedRows.mRows))
        {
            mRecordedRows.mQuery = query;
            read.mReplay = &mRecordedRows.mRows;
        }
        else
        {
            mRecordedRows.mValid = false;
            mRecordedRows.mRows.clear();
            read.mRecord = &mRecordedRows.mRows;
            recording = true;
        }
    }
    else if (cached && indexed && rankColumnOnly && mRecordedRows.mKeyOrder &&
             mRecordedRows.Serves("SELECT pi.key_id" + valueColumns + kFromPresetId + common, stamp, fill) &&
             (mFoundTablePending || ReadFoundRanks(database, mFoundRanks)))
    {
        read.mReplay = &mRecordedRows.mRows;
        read.mFound = &mFoundRanks;
        // The rank first, then terms the kept rows hold: the rows take their places from the
        // kept rows' order after their rank, and no row's values are copied.
        bool leads = !terms.empty() && terms.front().mExpression == kRankSortTerm &&
                     KeptRowOrder::Serves({mSortSources.begin() + 1, mSortSources.end()});
        for (size_t k = 0; leads && k < mFoundRanks.size(); ++k)
            leads = mFoundRanks[k].second.mType == SQLITE_TEXT && mFoundRanks[k].second.mBytes.size() == 1;
        if (leads)
        {
            mKeptLeads.clear();
            read.mKeptLeads = &mKeptLeads;
        }
    }
    // The statement joins the found keys' table: a search answered in memory writes it now,
    // its own writes moving the stamp the kept rows serve.
    if (read.mReplay == nullptr && indexed && mFoundTablePending &&
        (!FillPendingSearchFound() || !LeanRows::LeanRowCache::ReadStamp(database, stamp)))
        return false;
    bool done = RunValueListPass(query, firstKeyColumn + keyColumnCount, &read, mCategoryTables.get(),
                                 FixedValueListFlags(pieces, mainOnly));
    // A commit of another connection between the stamp and the statement: the rows may not
    // be those the cache holds, and the query reads them again.
    LeanRows::LeanRowCache::SStamp after;
    if (done && cached && read.mReplay == nullptr &&
        (!LeanRows::LeanRowCache::ReadStamp(database, after) || !(after == stamp)))
    {
        mLeanRowCache.Invalidate();
        done = false;
    }
    if (recording && done)
    {
        mRecordedRows.mValid = true;
        mRecordedRows.mQuery = query;
        mRecordedRows.mRowsQuery = rowsQuery;
        mRecordedRows.mStamp = stamp;
        mRecordedRows.mFill = fill;
        mRecordedRows.mKeyOrder =
            std::is_sorted(mRecordedRows.mRows.begin(), mRecordedRows.mRows.end(),
                           [](const auto& left, const auto& right) { return left.first < right.first; });
    }
    FinishLeanResultRows(terms, cached, read.mKeptOrder, read.mKeptLeads != nullptr);
    return done;
}

void ResultQuery::AdvanceStamp(const LeanRows::LeanRowCache::SStamp& before,
                               const LeanRows::LeanRowCache::SStamp& after)
{
    mLeanRowCache.Advance(before, after);
    if (mRecordedRows.mValid && mRecordedRows.mStamp == before && LeanRows::LeanRowCache::OwnWritesOnly(before, after))
        mRecordedRows.mStamp = after;
}
} // namespace JuceKelvoraLib
