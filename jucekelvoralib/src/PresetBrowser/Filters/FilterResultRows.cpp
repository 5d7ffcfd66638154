// The result list read from typed columns, with its order put beside the statement.

#include "jucekelvoralib/src/PresetBrowser/Filters/ResultQuery.h"
#include "jucekelvoralib/src/PresetBrowser/Database/TypedValues.h"

#include <cstdlib>
#include <cstring>

namespace JuceKelvoraLib
{
namespace
{
// Turns statement rows into the result list and sorts them here when the statement leaves them
// unsorted. One reader takes rows as text in the statement's own order, one fills entries from
// typed values with sort values beside them, and the lean one stages rows or points at cached
// ones. Sort values are matched to rows by position, so the order has to be reset before the first
// row, gain one row of values per row read, and be applied after the last. Lean rows end as
// pointers into a row store, which is handed to the list together with them.
constexpr int kEntryColumns = 22;

// A NULL column arrives as a null pointer, which std::string cannot be built from, so it becomes
// the empty text.
const char* Text(const char* text)
{
    return text != nullptr ? text : "";
}

// Reads leading digits and stops at the first other character: "12ab" gives 12, while NULL and
// "abc" give 0.
int32_t Number(const char* text)
{
    return text != nullptr ? std::atoi(text) : 0;
}

// Compares the whole text, so "1" is true while "2", "01" and NULL are false.
bool IsOne(const char* text)
{
    return text != nullptr && std::strcmp(text, "1") == 0;
}


// The row's sort terms: statement columns in their order, the rest from the category rows
// the row refers to; `lowerName` gives the lowered name.
template <typename RowsRead, typename LowerName>
void AddSortValues(RowsRead& read, const PlatformSqlite::SSqliteApi& api, sqlite3_stmt* s,
                   const LeanRows::SRefs& refs, const LowerName& lowerName)
{
    using namespace LeanRows;
    const size_t terms = read.mOrder->GetTermCount();
    // Without terms no row of values is added, and the finishing step then leaves the rows as they
    // were read.
    if (terms == 0)
        return;
    static const SSortValue kNull;
    SSortValue* values = read.mOrder->AddRow();
    // Advances for kColumn terms read from the statement and for no others. With sources kColumn,
    // kPack, kColumn and a first sort column of 22, the terms take column 22, the pack's key and
    // column 23, so the statement must list its sort columns in term order.
    int column = read.mFirstSortColumn;
    for (size_t term = 0; term < terms; ++term)
    {
        const SCategoryRow* named = nullptr;
        // Cases that end in "continue" have written their value already; those that end in "break"
        // pick a category row whose key is copied below the switch.
        switch ((*read.mSortSources)[term])
        {
        case ESortSource::kColumn:
            // A value handed in beside the row replaces the statement's column, and the column
            // counter then stays where it is.
            if (read.mColumnValue != nullptr)
                values[term] = *read.mColumnValue;
            else
                ResultRowOrder::ReadValue(api, api.mColumnValue(s, column++), values[term]);
            continue;
        case ESortSource::kLowerName: lowerName(values[term]); continue;
        case ESortSource::kSubtype: named = refs.mSubtype; break;
        case ESortSource::kDesigner: named = refs.mDesigner; break;
        case ESortSource::kInstrument: named = refs.mInstrument; break;
        case ESortSource::kPack: named = refs.mPack; break;
        case ESortSource::kFeatured:
            values[term] = refs.mFeatured != nullptr ? *refs.mFeatured : kNull;
            continue;
        }
        // A row without that category takes the default-made value. Type and integer are all that
        // is copied, so a category's sort key has to be complete in those two fields.
        const SSortValue& key = named != nullptr ? named->mSortKey : kNull;
        values[term].mType = key.mType;
        values[term].mInteger = key.mInteger;
    }
}
} // namespace

// Called once per row; returning 0 lets SQLite go on to the next one. A row with an unexpected
// column count is passed over without ending the statement.
int ResultQuery::ReadPresetEntryRow(void* param, int columnCount, char** texts, char** /*names*/)
{
    // 22 columns, 23 with a search text's rank.
    if (param == nullptr || (columnCount != 22 && columnCount != 23))
        return 0;
    auto& model = *static_cast<PresetBrowserModel*>(param);
    PresetBrowserEntry& entry = model.mEntries.emplace_back();
    entry.id.mName = Text(texts[1]);
    entry.id.mType = Text(texts[2]);
    entry.id.mPack = Text(texts[3]);
    entry.id.mSoundDesigner = Text(texts[6]);
    entry.id.mSubtype = Text(texts[8]);
    entry.key = texts[4] != nullptr ? std::atoll(texts[4]) : 0;
    entry.filePath = Text(texts[5]);
    entry.id.mInstrumentIndex = Number(texts[11]);
    entry.id.mFavorite = IsOne(texts[12]);
    entry.id.mFactory = IsOne(texts[13]);
    entry.id.mMode = Number(texts[14]);
    // Being present is what counts: a column 15 holding "0" still marks the entry as featured, and
    // NULL alone does not.
    entry.featured = texts[15] != nullptr;
    entry.id.mVariationIndex = Number(texts[16]);
    // The cast keeps the bits of a negative number: -1 becomes 4294967295.
    entry.id.mInstrumentPart1 = static_cast<uint32_t>(Number(texts[17]));
    entry.id.mInstrumentPart2 = static_cast<uint32_t>(Number(texts[18]));
    entry.id.mInstrumentPart1VariationIdx = Number(texts[19]);
    entry.id.mInstrumentPart2VariationIdx = Number(texts[20]);
    entry.quodeckFactory = IsOne(texts[21]);
    return 0;
}

// The columns of ReadPresetEntryRow, the same fields from the same values.
int ResultQuery::ReadTypedEntryRow(void* param, const PlatformSqlite::SSqliteApi& api, sqlite3_stmt* s)
{
    using namespace TypedValues;
    auto& read = *static_cast<SResultRowsRead*>(param);
    PresetBrowserEntry& entry = read.mModel->mEntries.emplace_back();
    const auto at = [&](int column) { return api.mColumnValue(s, column); };
    entry.key = Key(api, at(4));
    entry.id.mInstrumentIndex = Number(api, at(11));
    entry.id.mFavorite = IsOne(api, at(12));
    entry.id.mFactory = IsOne(api, at(13));
    entry.id.mMode = Number(api, at(14));
    // Tests the value's type and not its content, to agree with the null check of the text reader.
    entry.featured = api.mValueType(at(15)) != SQLITE_NULL;
    entry.id.mVariationIndex = Number(api, at(16));
    entry.id.mInstrumentPart1 = static_cast<uint32_t>(Number(api, at(17)));
    entry.id.mInstrumentPart2 = static_cast<uint32_t>(Number(api, at(18)));
    entry.id.mInstrumentPart1VariationIdx = Number(api, at(19));
    entry.id.mInstrumentPart2VariationIdx = Number(api, at(20));
    entry.quodeckFactory = IsOne(api, at(21));
    entry.id.mName = CString(api, at(1));
    entry.id.mType = CString(api, at(2));
    entry.id.mPack = CString(api, at(3));
    entry.id.mSoundDesigner = CString(api, at(6));
    entry.id.mSubtype = CString(api, at(8));
    entry.filePath = CString(api, at(5));
    if (read.mOrder->GetTermCount() > 0)
        read.mOrder->ReadRow(api, s, read.mFirstSortColumn);
    return 0;
}

// Reads one row of the lean statement, whose category rows and key are already resolved in
// read.mRefs. A row the cache knows is passed on as a reference; any other is copied into the
// staging area, because SQLite's values do not outlast the row.
int ResultQuery::ReadLeanEntryRow(void* param, const PlatformSqlite::SSqliteApi& api, sqlite3_stmt* s)
{
    using namespace TypedValues;
    using namespace LeanRows;
    auto& read = *static_cast<SResultRowsRead*>(param);
    const SRefs& refs = *read.mRefs;
    if (refs.mCachedRow != nullptr)
        return ReadCachedEntryRow(read, api, s);
    SStagedRows& staged = *read.mStaged;
    SStagedRow& row = staged.mRows.emplace_back();
    const auto at = [&](int column) { return api.mColumnValue(s, column); };
    row.mRefs = refs;
    row.mKey = refs.mKey;
    row.mInstrument = Number(api, refs.mInstrumentKey);
    row.mFavorite = IsOne(api, at(kFavorite));
    row.mMode = Number(api, at(kMode));
    row.mFeatured = refs.mFeatured != nullptr;
    row.mInstrumentPart1 = Number(api, at(kInstrumentPart1));
    row.mInstrumentPart2 = Number(api, at(kInstrumentPart2));
    row.mQuodeckFactory = IsOne(api, at(kQuodeckFactory));
    // The texts as the entry's strings would hold them: up to their first NUL.
    sqlite3_value* const nameValue = at(kName);
    const char* name = CString(api, nameValue);
    const char* filePath = CString(api, at(kFilePath));
    // The offset is taken before the append. With 10 bytes staged, name "Pad" and path "/a.p" give
    // offset 10 and sizes 3 and 4: the name at 10, the path at 13, no separator between. Offsets
    // stay right when the growing buffer moves, where pointers would not.
    row.mTextsAt = staged.mTexts.size();
    row.mNameSize = std::strlen(name);
    row.mFilePathSize = std::strlen(filePath);
    staged.mTexts.append(name, row.mNameSize).append(filePath, row.mFilePathSize);
    AddSortValues(read, api, s, refs, [&](SSortValue& value) { ReadAsciiLower(api, nameValue, value); });
    return 0;
}

// Keeps a pointer to the cached row plus what belongs to this query, its key and featured flag.
// The order is prepared in one of three ways: the lead's first byte is noted, nothing is noted
// because the kept order will serve, or full sort values are added now.
int ResultQuery::ReadCachedEntryRow(SResultRowsRead& read, const PlatformSqlite::SSqliteApi& api,
                                    sqlite3_stmt* s)
{
    // The rest of the row is the cached one's, which the result list points at.
    const LeanRows::SRefs& refs = *read.mRefs;
    const LeanRows::SCachedRow& cached = *refs.mCachedRow;
    read.mKept->push_back({&cached, refs.mKey, refs.mFeatured != nullptr});
    if (read.mKeptLeads != nullptr)
        read.mKeptLeads->push_back(static_cast<uint8_t>(read.mColumnValue->mBytes[0]));
    else if (!read.mKeptOrder)
        AddSortValues(read, api, s, refs, [&](SSortValue& value) { value = cached.mLowerName; });
    return 0;
}

// Hands the lean rows to the result list, either as pointers into the cache's store or through a
// new store built from the staged rows. With afterLead, terms and mSortSources need at least one
// element, since their first is split off as the lead.
void ResultQuery::FinishLeanResultRows(const std::vector<SSortTerm>& terms, bool cached, bool keptOrder,
                                       bool afterLead)
{
    using namespace LeanRows;
    if (cached)
    {
        // Rows of the cache: the list points into its store, in the order of the terms.
        std::vector<ResultEntries::SKeptRow>& kept = mKeptRows;
        if (afterLead)
        {
            // The lead differs with each query, so the kept order can cover just the terms after
            // it; the lead's direction is passed separately.
            const std::vector<SSortTerm> tail(terms.begin() + 1, terms.end());
            const std::vector<ESortSource> tailSources(mSortSources.begin() + 1, mSortSources.end());
            keptOrder = mKeptRowOrder.OrderAfterLead(*mLeanRowCache.Store(), tail, tailSources, kept, mKeptLeads,
                                                     terms.front().mDescending, mKeptOrder);
            if (!keptOrder)
                // Rows out of key order: sorted as they would have been, from the same values.
                for (size_t k = 0; k < kept.size(); ++k)
                {
                    // No sort values were added while these rows were read, so row k added here
                    // matches kept[k]. The lead is rebuilt from its byte, 50 becoming "2" again,
                    // and the remaining terms follow from values + 1.
                    SSortValue* values = mResultRowOrder.AddRow();
                    values[0].mType = SQLITE_TEXT;
                    values[0].mBytes.assign(1, static_cast<char>(k < mKeptLeads.size() ? mKeptLeads[k] : 0));
                    KeptRowOrder::Values(tailSources, *kept[k].mRow, values + 1);
                }
            mKeptLeads.clear();
        }
        else if (keptOrder && !mKeptRowOrder.Order(*mLeanRowCache.Store(), terms, mSortSources, kept, mKeptOrder))
        {
            // Rows out of key order: sorted as they would have been, from the same values.
            for (const ResultEntries::SKeptRow& row : kept)
                KeptRowOrder::Values(mSortSources, *row.mRow, mResultRowOrder.AddRow());
            // Makes the choice below take the sorter, which now holds the values, instead of the
            // kept order that could not be built.
            keptOrder = false;
        }
        // Null means the rows stay as read. Otherwise element k names the row that goes to place
        // k: an order of 2, 0, 1 puts the third row read first.
        std::vector<uint32_t>* order = keptOrder ? &mKeptOrder : terms.empty() ? nullptr : &mResultRowOrder.Sort();
        std::vector<ResultEntries::SKeptRow> rows(kept.size());
        for (size_t k = 0; k < kept.size(); ++k)
            rows[k] = kept[order != nullptr ? (*order)[k] : k];
        kept.clear();
        mModel.mEntries.SetKeptRows(std::move(rows), mLeanRowCache.Store());
        mStagedRows.Clear();
        return;
    }
    const std::vector<SStagedRow>& rows = mStagedRows.mRows;
    std::vector<uint32_t>* order = terms.empty() ? nullptr : &mResultRowOrder.Sort();
    // Rows read from the statement become a store of their own, which the list keeps.
    auto store = std::make_shared<SRowStore>();
    store->mTables = mCategoryTables;
    store->mTexts = std::move(mStagedRows.mTexts);
    // Sized once, before any address is taken: the list points at these elements, and later growth
    // would leave it with dangling pointers.
    store->mRows.resize(rows.size());
    for (size_t k = 0; k < rows.size(); ++k)
    {
        const SStagedRow& row = rows[k];
        SCachedRow& kept = store->mRows[k];
        kept.mRefs = row.mRefs;
        // These two pointers served while the row was read. Their results live on as mInstrument
        // and as the list row's featured flag, so the store does not hold on to them.
        kept.mRefs.mFeatured = nullptr;
        kept.mRefs.mInstrumentKey = nullptr;
        kept.mJoined = true;
        kept.mInstrument = row.mInstrument;
        kept.mMode = row.mMode;
        kept.mInstrumentPart1 = row.mInstrumentPart1;
        kept.mInstrumentPart2 = row.mInstrumentPart2;
        kept.mFavorite = row.mFavorite;
        kept.mQuodeckFactory = row.mQuodeckFactory;
        kept.mTextsAt = row.mTextsAt;
        kept.mNameSize = row.mNameSize;
        kept.mFilePathSize = row.mFilePathSize;
    }
    // The store keeps the order of reading and the list alone is permuted. The key and flag come
    // from the staged rows, which therefore are cleared last.
    std::vector<ResultEntries::SKeptRow> kept(rows.size());
    for (size_t k = 0; k < rows.size(); ++k)
    {
        const size_t from = order != nullptr ? (*order)[k] : k;
        kept[k] = {&store->mRows[from], rows[from].mKey, rows[from].mFeatured};
    }
    mModel.mEntries.SetKeptRows(std::move(kept), std::move(store));
    mStagedRows.Clear();
}

// Fixes the number of terms and their directions. The row readers ask for that count, so this has
// to run before the first row.
void ResultQuery::StartRowOrder(const std::vector<SSortTerm>& terms)
{
    std::vector<bool> descending;
    for (const SSortTerm& term : terms)
        descending.push_back(term.mDescending);
    mResultRowOrder.Reset(terms.size(), std::move(descending));
}

SResultRowsRead ResultQuery::StartResultRows(bool rankColumn, const std::vector<SSortTerm>& terms)
{
    StartRowOrder(terms);
    // clear() keeps the reserved capacity.
    mModel.mEntries.clear();
    // Sort columns follow the entry's columns 0 to 21: they start at 22, or at 23 when the rank
    // takes column 22.
    return {&mModel, &mResultRowOrder, kEntryColumns + (rankColumn ? 1 : 0)};
}

void ResultQuery::FinishResultRows(const std::vector<SSortTerm>& terms)
{
    if (!terms.empty())
        ApplyRowOrder(mModel.mEntries.Made(), mResultRowOrder.Sort());
}

// The finishing step runs whatever the statement returned, so rows read before a failure stay in
// the list, in order, and the caller gets the statement's result.
int ResultQuery::ReadOrderedResultRows(const SSqlFragment& query, bool rankColumn,
                                                   const std::vector<SSortTerm>& terms)
{
    SResultRowsRead read = StartResultRows(rankColumn, terms);
    const int result = mModel.mDatabase.ExecuteStatement(query.mText, query.mValues, &ReadTypedEntryRow, &read);
    FinishResultRows(terms);
    return result;
}
} // namespace JuceKelvoraLib
