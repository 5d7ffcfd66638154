// The result rows and the value lists read without the category joins: the statement carries
// the presets' own columns and category ids, and the small tables they refer to (and the
// instrument's featured rows) are read once per refilter and joined here.

#include "jucekelvoralib/src/PresetBrowser/Filters/ResultQuery.h"

namespace JuceKelvoraLib
{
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

    // Without a search (whose found keys are written into a temporary table each time) the
    // presets' own columns come from the cache while the database is unchanged; the small
    // tables its rows refer to are kept with it.
    Database& database = mModel.mDatabase;
    LeanRows::LeanRowCache::SStamp stamp;
    const bool stamped = !indexed && LeanRows::LeanRowCache::ReadStamp(database, stamp);
    bool cached = stamped && mLeanRowCache.Serves(stamp, mInstrumentKey, asciiLower);
    if (cached)
        mCategoryTables.ClearListed();
    else
    {
        mLeanRowCache.Invalidate();
        if (!mCategoryTables.Read(database, mInstrumentKey))
            return false;
        cached = stamped && mLeanRowCache.Fill(database, mCategoryTables, stamp, mInstrumentKey, asciiLower);
    }

    mSortSources.clear();
    std::string keyColumns;
    int keyColumnCount = 0;
    for (const SSortTerm& term : terms)
    {
        const LeanRows::ESortSource source = LeanRows::SortSourceOf(term.mExpression, asciiLower);
        mSortSources.push_back(source);
        if (source == LeanRows::ESortSource::kColumn)
        {
            keyColumns += ", " + term.mExpression;
            ++keyColumnCount;
        }
    }
    const int firstKeyColumn = cached ? 1 : LeanRows::kColumnCount + (indexed ? 1 : 0);
    const SSqlFragment query = (cached ? std::string("SELECT pi.key_id")
                                       : std::string(LeanRows::kSelectColumns) +
                                             (indexed ? ", found.rank search_found" : "")) +
                               keyColumns + BuildValueListColumns(pieces, mainOnly, false) + from + common;

    // The result list stays until the rows are in order: its entries are written over.
    StartRowOrder(terms);
    SResultRowsRead read{&mModel, &mResultRowOrder, firstKeyColumn};
    read.mSortSources = &mSortSources;
    mStagedRows.Clear();
    read.mStaged = &mStagedRows;
    read.mCache = cached ? &mLeanRowCache : nullptr;
    bool done = RunValueListPass(query, firstKeyColumn + keyColumnCount, &read, &mCategoryTables,
                                 FixedValueListFlags(pieces, mainOnly));
    // A commit of another connection between the stamp and the statement: the rows may not
    // be those the cache holds, and the query reads them again.
    LeanRows::LeanRowCache::SStamp after;
    if (done && cached && (!LeanRows::LeanRowCache::ReadStamp(database, after) || !(after == stamp)))
    {
        mLeanRowCache.Invalidate();
        done = false;
    }
    FinishLeanResultRows(terms, cached ? mLeanRowCache.Texts() : mStagedRows.mTexts);
    return done;
}
} // namespace JuceKelvoraLib
