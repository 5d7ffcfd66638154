// The result rows and the value lists read without the category joins: the statement carries
// the presets' own columns and category ids, and the small tables they refer to (and the
// instrument's featured rows) are read once per refilter and joined here.

#include "jucekelvoralib/src/PresetBrowser/PresetBrowserController.h"

namespace JuceKelvoraLib
{
bool PresetBrowserController::ReadLeanRowsAndLists(const SFilterConditions& pieces, const SSqlFragment& common,
                                                   const std::string& mainOnly, const std::string& from,
                                                   bool indexed, const std::vector<SSortTerm>& terms)
{
    // A hook's condition may name any joined table: such a refilter keeps the joins.
    for (const std::string* text : {&common.mText, &pieces.mPack.mText, &pieces.mType.mText,
                                    &pieces.mVariation.mText, &pieces.mDesigner.mText, &mainOnly})
        if (LeanRows::NamesJoinedTable(*text))
            return false;
    if (!mCategoryTables.Read(mModel.mDatabase, mInstrumentKey))
        return false;

    if (mAsciiLower < 0)
        mAsciiLower = LeanRows::HasAsciiLower(mModel.mDatabase) ? 1 : 0;
    mSortSources.clear();
    std::string keyColumns;
    int keyColumnCount = 0;
    for (const SSortTerm& term : terms)
    {
        const LeanRows::ESortSource source = LeanRows::SortSourceOf(term.mExpression, mAsciiLower == 1);
        mSortSources.push_back(source);
        if (source == LeanRows::ESortSource::kColumn)
        {
            keyColumns += ", " + term.mExpression;
            ++keyColumnCount;
        }
    }
    const int firstKeyColumn = LeanRows::kColumnCount + (indexed ? 1 : 0);
    const SSqlFragment query =
        std::string(LeanRows::kSelectColumns) + (indexed ? ", found.rank search_found" : "") + keyColumns +
        BuildValueListColumns(pieces, mainOnly, false) + from + common;

    // The result list stays until the rows are in order: its entries are written over.
    StartRowOrder(terms);
    SResultRowsRead read{&mModel, &mResultRowOrder, firstKeyColumn};
    read.mSortSources = &mSortSources;
    mStagedRows.Clear();
    read.mStaged = &mStagedRows;
    const bool done = RunValueListPass(query, firstKeyColumn + keyColumnCount, &read, &mCategoryTables,
                                       FixedValueListFlags(pieces, mainOnly));
    FinishLeanResultRows(terms);
    return done;
}
} // namespace JuceKelvoraLib
