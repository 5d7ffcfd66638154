#pragma once

// The order of the result list computed beside the statement instead of by it: the statement
// hands over the values of its ORDER BY terms with each row, unsorted, and the rows are put in
// order here, compared as SQLite compares them (NULL, then numbers, then texts by their bytes,
// then BLOBs; a descending term reversed). The sort is stable, so rows of equal keys keep the
// order they came in, as SQLite's sorter keeps them. Sorting rows of 22 columns inside the
// statement costs more than reading them.

#include "jucekelvoralib/src/PresetBrowser/Database/SortValues.h"

#include "platform/sqlite/SqliteApi.h"

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class ResultRowOrder
{
public:
    void Reset(size_t terms, std::vector<bool> descending);
    size_t GetTermCount() const { return mTerms; }
    // Reads the terms' values of one row from columns first, first + 1, ...
    void ReadRow(const PlatformSqlite::SSqliteApi& api, sqlite3_stmt* statement, int first);
    // The values of a new row, one per term, for the caller to set.
    SSortValue* AddRow();
    static void ReadValue(const PlatformSqlite::SSqliteApi& api, sqlite3_value* column, SSortValue& value)
    {
        ReadSortValue(api, column, value);
    }
    // The source row of each position, stable; the storage is kept from one call to the next.
    std::vector<uint32_t>& Sort();

private:
    // How one term is packed into a row's key.
    struct SKeyField
    {
        bool mText = false;
        bool mDescending = false;
        // The field alone orders the term's values (else ties go to the values).
        bool mExact = true;
        unsigned mBits = 0;
        int64_t mLow = 0;
        size_t mBytes = 0;
    };
    struct SPackedRow
    {
        uint64_t mWords[3];
        uint32_t mRow;
    };
    void PlanKeys();
    void PackKey(uint32_t row, SPackedRow& packed) const;
    void RadixSortKeys();

    size_t mTerms = 0;
    size_t mRows = 0;
    std::vector<char> mDescending;
    std::vector<SSortValue> mValues;
    static constexpr unsigned kKeyBits = 64 * 3;
    std::vector<SKeyField> mPlan;
    unsigned mKeyBits = 0;
    size_t mExactTerms = 0;
    std::vector<SPackedRow> mSorted;
    std::vector<SPackedRow> mScratch;
    std::vector<size_t> mCounts;
    std::vector<uint32_t> mOrder;
};

// Puts items[order[k]] at position k, in place (order is used up).
template <class T>
void ApplyRowOrder(std::vector<T>& items, std::vector<uint32_t>& order)
{
    for (size_t start = 0; start < order.size(); ++start)
    {
        if (order[start] == start)
            continue;
        T held = std::move(items[start]);
        size_t to = start;
        for (;;)
        {
            const size_t from = order[to];
            order[to] = static_cast<uint32_t>(to);
            if (from == start)
            {
                items[to] = std::move(held);
                break;
            }
            items[to] = std::move(items[from]);
            to = from;
        }
    }
}
} // namespace JuceKelvoraLib
