// The result list read from typed columns, with its order put beside the statement.

#include "jucekelvoralib/src/PresetBrowser/Filters/ResultQuery.h"
#include "jucekelvoralib/src/PresetBrowser/Database/TypedValues.h"

#include <cstring>

namespace JuceKelvoraLib
{
namespace
{
constexpr int kEntryColumns = 22;

// The row's sort terms: statement columns in their order, the rest from the category rows
// the row refers to; `lowerName` gives the lowered name.
template <typename RowsRead, typename LowerName>
void AddSortValues(RowsRead& read, const PlatformSqlite::SSqliteApi& api, sqlite3_stmt* s,
                   const LeanRows::SRefs& refs, const LowerName& lowerName)
{
    using namespace LeanRows;
    const size_t terms = read.mOrder->GetTermCount();
    if (terms == 0)
        return;
    static const SSortValue kNull;
    SSortValue* values = read.mOrder->AddRow();
    int column = read.mFirstSortColumn;
    for (size_t term = 0; term < terms; ++term)
    {
        const SCategoryRow* named = nullptr;
        switch ((*read.mSortSources)[term])
        {
        case ESortSource::kColumn:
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
        const SSortValue& key = named != nullptr ? named->mSortKey : kNull;
        values[term].mType = key.mType;
        values[term].mInteger = key.mInteger;
    }
}
} // namespace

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

int ResultQuery::ReadLeanEntryRow(void* param, const PlatformSqlite::SSqliteApi& api, sqlite3_stmt* s)
{
    using namespace TypedValues;
    using namespace LeanRows;
    auto& read = *static_cast<SResultRowsRead*>(param);
    const SRefs& refs = *read.mRefs;
    SStagedRows& staged = *read.mStaged;
    SStagedRow& row = staged.mRows.emplace_back();
    const auto at = [&](int column) { return api.mColumnValue(s, column); };
    row.mRefs = refs;
    row.mKey = refs.mKey;
    if (refs.mCachedRow != nullptr)
        return ReadCachedEntryRow(read, api, s, row);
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
    row.mTextsAt = staged.mTexts.size();
    row.mNameSize = std::strlen(name);
    row.mFilePathSize = std::strlen(filePath);
    staged.mTexts.append(name, row.mNameSize).append(filePath, row.mFilePathSize);
    AddSortValues(read, api, s, refs, [&](SSortValue& value) { ReadAsciiLower(api, nameValue, value); });
    return 0;
}

int ResultQuery::ReadCachedEntryRow(SResultRowsRead& read, const PlatformSqlite::SSqliteApi& api,
                                                sqlite3_stmt* s, LeanRows::SStagedRow& row)
{
    using namespace LeanRows;
    const SRefs& refs = row.mRefs;
    const SCachedRow& cached = *refs.mCachedRow;
    row.mInstrument = cached.mInstrument;
    row.mFavorite = cached.mFavorite;
    row.mMode = cached.mMode;
    row.mFeatured = refs.mFeatured != nullptr;
    row.mInstrumentPart1 = cached.mInstrumentPart1;
    row.mInstrumentPart2 = cached.mInstrumentPart2;
    row.mQuodeckFactory = cached.mQuodeckFactory;
    row.mTextsAt = cached.mTextsAt;
    row.mNameSize = cached.mNameSize;
    row.mFilePathSize = cached.mFilePathSize;
    AddSortValues(read, api, s, refs, [&](SSortValue& value) { value = cached.mLowerName; });
    return 0;
}

void ResultQuery::FinishLeanResultRows(const std::vector<SSortTerm>& terms, const std::string& texts)
{
    using namespace LeanRows;
    const std::vector<SStagedRow>& rows = mStagedRows.mRows;
    std::vector<uint32_t>* order = terms.empty() ? nullptr : &mResultRowOrder.Sort();
    std::vector<PresetBrowserEntry>& entries = mModel.mEntries;
    // The entries of the last refilter are written over, not made anew: every reader of the
    // result list sets the same fields, so the others are at their defaults still, and the
    // strings keep their storage (a file path is longer than a string holds inline).
    if (entries.size() > rows.size())
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(rows.size()), entries.end());
    entries.resize(rows.size());
    for (size_t k = 0; k < rows.size(); ++k)
    {
        const SStagedRow& row = rows[order != nullptr ? (*order)[k] : k];
        const SRefs& refs = row.mRefs;
        PresetBrowserEntry& entry = entries[k];
        entry.key = row.mKey;
        entry.id.mInstrumentIndex = row.mInstrument;
        entry.id.mFavorite = row.mFavorite;
        entry.id.mFactory = refs.mPack->mIsOne;
        entry.id.mMode = row.mMode;
        entry.featured = row.mFeatured;
        entry.id.mVariationIndex = refs.mVariation->mNumber;
        entry.id.mInstrumentPart1 = static_cast<uint32_t>(row.mInstrumentPart1);
        entry.id.mInstrumentPart2 = static_cast<uint32_t>(row.mInstrumentPart2);
        entry.id.mInstrumentPart1VariationIdx = refs.mVariationPart1 != nullptr ? refs.mVariationPart1->mNumber : 0;
        entry.id.mInstrumentPart2VariationIdx = refs.mVariationPart2 != nullptr ? refs.mVariationPart2->mNumber : 0;
        entry.quodeckFactory = row.mQuodeckFactory;
        entry.id.mName.assign(texts, row.mTextsAt, row.mNameSize);
        entry.id.mType = refs.mType->mName;
        entry.id.mPack = refs.mPack->mName;
        entry.id.mSoundDesigner = refs.mDesigner->mName;
        if (refs.mSubtype != nullptr)
            entry.id.mSubtype = refs.mSubtype->mName;
        else
            entry.id.mSubtype.clear();
        entry.filePath.assign(texts, row.mTextsAt + row.mNameSize, row.mFilePathSize);
    }
    mStagedRows.Clear();
}

void ResultQuery::StartRowOrder(const std::vector<SSortTerm>& terms)
{
    std::vector<bool> descending;
    for (const SSortTerm& term : terms)
        descending.push_back(term.mDescending);
    mResultRowOrder.Reset(terms.size(), std::move(descending));
}

ResultQuery::SResultRowsRead ResultQuery::StartResultRows(bool rankColumn,
                                                                                  const std::vector<SSortTerm>& terms)
{
    StartRowOrder(terms);
    // clear() keeps the reserved capacity.
    mModel.mEntries.clear();
    return {&mModel, &mResultRowOrder, kEntryColumns + (rankColumn ? 1 : 0)};
}

void ResultQuery::FinishResultRows(const std::vector<SSortTerm>& terms)
{
    if (!terms.empty())
        ApplyRowOrder(mModel.mEntries, mResultRowOrder.Sort());
}

int ResultQuery::ReadOrderedResultRows(const SSqlFragment& query, bool rankColumn,
                                                   const std::vector<SSortTerm>& terms)
{
    SResultRowsRead read = StartResultRows(rankColumn, terms);
    const int result = mModel.mDatabase.ExecuteStatement(query.mText, query.mValues, &ReadTypedEntryRow, &read);
    FinishResultRows(terms);
    return result;
}
} // namespace JuceKelvoraLib
