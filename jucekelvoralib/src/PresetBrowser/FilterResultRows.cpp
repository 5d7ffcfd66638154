// The result list read from typed columns, with its order put beside the statement.

#include "jucekelvoralib/src/PresetBrowser/PresetBrowserController.h"

#include <cstdlib>
#include <cstring>

namespace JuceKelvoraLib
{
namespace
{
constexpr int kEntryColumns = 22;

const char* ColumnCString(const PlatformSqlite::SSqliteApi& api, sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(api.mColumnText(statement, column));
    return text != nullptr ? text : "";
}

// As the text reader reads them: atoi of the column's text; an integer column is read as it is.
int32_t ColumnNumber(const PlatformSqlite::SSqliteApi& api, sqlite3_stmt* statement, int column)
{
    switch (api.mColumnType(statement, column))
    {
    case SQLITE_INTEGER: return static_cast<int32_t>(api.mColumnInt64(statement, column));
    case SQLITE_NULL: return 0;
    default: return std::atoi(ColumnCString(api, statement, column));
    }
}

bool ColumnIsOne(const PlatformSqlite::SSqliteApi& api, sqlite3_stmt* statement, int column)
{
    switch (api.mColumnType(statement, column))
    {
    case SQLITE_INTEGER: return api.mColumnInt64(statement, column) == 1;
    case SQLITE_NULL: return false;
    default: return std::strcmp(ColumnCString(api, statement, column), "1") == 0;
    }
}

int64_t ColumnKey(const PlatformSqlite::SSqliteApi& api, sqlite3_stmt* statement, int column)
{
    switch (api.mColumnType(statement, column))
    {
    case SQLITE_INTEGER: return api.mColumnInt64(statement, column);
    case SQLITE_NULL: return 0;
    default: return std::atoll(ColumnCString(api, statement, column));
    }
}

} // namespace

// The columns of ReadPresetEntryRow, the same fields from the same values.
int PresetBrowserController::ReadTypedEntryRow(void* param, const PlatformSqlite::SSqliteApi& api, sqlite3_stmt* s)
{
    auto& read = *static_cast<SResultRowsRead*>(param);
    PresetBrowserEntry& entry = read.mModel->mEntries.emplace_back();
    entry.key = ColumnKey(api, s, 4);
    entry.id.mInstrumentIndex = ColumnNumber(api, s, 11);
    entry.id.mFavorite = ColumnIsOne(api, s, 12);
    entry.id.mFactory = ColumnIsOne(api, s, 13);
    entry.id.mMode = ColumnNumber(api, s, 14);
    entry.featured = api.mColumnType(s, 15) != SQLITE_NULL;
    entry.id.mVariationIndex = ColumnNumber(api, s, 16);
    entry.id.mInstrumentPart1 = static_cast<uint32_t>(ColumnNumber(api, s, 17));
    entry.id.mInstrumentPart2 = static_cast<uint32_t>(ColumnNumber(api, s, 18));
    entry.id.mInstrumentPart1VariationIdx = ColumnNumber(api, s, 19);
    entry.id.mInstrumentPart2VariationIdx = ColumnNumber(api, s, 20);
    entry.quodeckFactory = ColumnIsOne(api, s, 21);
    entry.id.mName = ColumnCString(api, s, 1);
    entry.id.mType = ColumnCString(api, s, 2);
    entry.id.mPack = ColumnCString(api, s, 3);
    entry.id.mSoundDesigner = ColumnCString(api, s, 6);
    entry.id.mSubtype = ColumnCString(api, s, 8);
    entry.filePath = ColumnCString(api, s, 5);
    if (read.mOrder->GetTermCount() > 0)
        read.mOrder->ReadRow(api, s, read.mFirstSortColumn);
    return 0;
}

PresetBrowserController::SResultRowsRead PresetBrowserController::StartResultRows(bool rankColumn,
                                                                                  const std::vector<SSortTerm>& terms)
{
    std::vector<bool> descending;
    for (const SSortTerm& term : terms)
        descending.push_back(term.mDescending);
    mResultRowOrder.Reset(terms.size(), std::move(descending));
    // clear() keeps the reserved capacity.
    mModel.mEntries.clear();
    return {&mModel, &mResultRowOrder, kEntryColumns + (rankColumn ? 1 : 0)};
}

void PresetBrowserController::FinishResultRows(const std::vector<SSortTerm>& terms)
{
    if (!terms.empty())
        ApplyRowOrder(mModel.mEntries, mResultRowOrder.Sort());
}

int PresetBrowserController::ReadOrderedResultRows(const SSqlFragment& query, bool rankColumn,
                                                   const std::vector<SSortTerm>& terms)
{
    SResultRowsRead read = StartResultRows(rankColumn, terms);
    const int result = mModel.mDatabase.ExecuteStatement(query.mText, query.mValues, &ReadTypedEntryRow, &read);
    FinishResultRows(terms);
    return result;
}
} // namespace JuceKelvoraLib
