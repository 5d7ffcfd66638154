// The result list read from typed columns, with its order put beside the statement.

#include "jucekelvoralib/src/PresetBrowser/PresetBrowserController.h"

#include <cstdlib>
#include <cstring>

namespace JuceKelvoraLib
{
namespace
{
// An entry's own values fill columns 0 to 21, so the sort keys start at column 22, or at 23 when a
// rank column stands between them.
constexpr int kEntryColumns = 22;

using PlatformSqlite::SSqliteApi;

// Each value is taken once from the row (one lock of the connection) and read without one.
const char* ValueCString(const SSqliteApi& api, sqlite3_value* value)
{
    const auto* text = reinterpret_cast<const char*>(api.mValueText(value));
    return text != nullptr ? text : "";
}

// As the text reader reads them: atoi of the column's text; an integer column is read as it is.
int32_t ValueNumber(const SSqliteApi& api, sqlite3_value* value)
{
    switch (api.mValueType(value))
    {
    case SQLITE_INTEGER: return static_cast<int32_t>(api.mValueInt64(value));
    case SQLITE_NULL: return 0;
    default: return std::atoi(ValueCString(api, value));
    }
}

// Text counts only when it is exactly "1": "01" or "1.0" reads as false.
bool ValueIsOne(const SSqliteApi& api, sqlite3_value* value)
{
    switch (api.mValueType(value))
    {
    case SQLITE_INTEGER: return api.mValueInt64(value) == 1;
    case SQLITE_NULL: return false;
    default: return std::strcmp(ValueCString(api, value), "1") == 0;
    }
}

// Unlike ValueNumber, this keeps all 64 bits of an integer.
int64_t ValueKey(const SSqliteApi& api, sqlite3_value* value)
{
    switch (api.mValueType(value))
    {
    case SQLITE_INTEGER: return api.mValueInt64(value);
    case SQLITE_NULL: return 0;
    default: return std::atoll(ValueCString(api, value));
    }
}
} // namespace

// The columns of ReadPresetEntryRow, the same fields from the same values.
int PresetBrowserController::ReadTypedEntryRow(void* param, const PlatformSqlite::SSqliteApi& api, sqlite3_stmt* s)
{
    auto& read = *static_cast<SResultRowsRead*>(param);
    // One entry is appended per row, and with sort terms one ReadRow call follows. Entry n and
    // order row n thus stem from the same row, which FinishResultRows needs when it applies the
    // order.
    PresetBrowserEntry& entry = read.mModel->mEntries.emplace_back();
    const auto at = [&](int column) { return api.mColumnValue(s, column); };
    // The numbers are positions in the select list, so a change to that list must be matched here.
    // Columns 0, 7, 9 and 10 are not read.
    entry.key = ValueKey(api, at(4));
    entry.id.mInstrumentIndex = ValueNumber(api, at(11));
    entry.id.mFavorite = ValueIsOne(api, at(12));
    entry.id.mFactory = ValueIsOne(api, at(13));
    entry.id.mMode = ValueNumber(api, at(14));
    // Only presence counts: a 0 in this column still marks the entry as featured, NULL alone does
    // not.
    entry.featured = api.mValueType(at(15)) != SQLITE_NULL;
    entry.id.mVariationIndex = ValueNumber(api, at(16));
    // An integer above the signed range survives the two casts: 4294967295 becomes -1 and then
    // 4294967295 again.
    entry.id.mInstrumentPart1 = static_cast<uint32_t>(ValueNumber(api, at(17)));
    entry.id.mInstrumentPart2 = static_cast<uint32_t>(ValueNumber(api, at(18)));
    entry.id.mInstrumentPart1VariationIdx = ValueNumber(api, at(19));
    entry.id.mInstrumentPart2VariationIdx = ValueNumber(api, at(20));
    entry.quodeckFactory = ValueIsOne(api, at(21));
    entry.id.mName = ValueCString(api, at(1));
    entry.id.mType = ValueCString(api, at(2));
    entry.id.mPack = ValueCString(api, at(3));
    entry.id.mSoundDesigner = ValueCString(api, at(6));
    entry.id.mSubtype = ValueCString(api, at(8));
    entry.filePath = ValueCString(api, at(5));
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
    // The order must know its number of terms before the first row arrives, as ReadTypedEntryRow
    // asks it for that count.
    mResultRowOrder.Reset(terms.size(), std::move(descending));
    // clear() keeps the reserved capacity.
    mModel.mEntries.clear();
    return {&mModel, &mResultRowOrder, kEntryColumns + (rankColumn ? 1 : 0)};
}

void PresetBrowserController::FinishResultRows(const std::vector<SSortTerm>& terms)
{
    // Without terms no keys were read, and the entries stay in the order the statement gave them.
    if (!terms.empty())
        ApplyRowOrder(mModel.mEntries, mResultRowOrder.Sort());
}

int PresetBrowserController::ReadOrderedResultRows(const SSqlFragment& query, bool rankColumn,
                                                   const std::vector<SSortTerm>& terms)
{
    SResultRowsRead read = StartResultRows(rankColumn, terms);
    const int result = mModel.mDatabase.ExecuteStatement(query.mText, query.mValues, &ReadTypedEntryRow, &read);
    // This runs whatever the result code is, so rows read before a failure are put in order too.
    FinishResultRows(terms);
    return result;
}
} // namespace JuceKelvoraLib
