/*
 * Looks up rows of kSortKeys by sort value or by header column and option, and converts a sort to
 * and from its stored number. Every lookup is a linear walk of that table, and a miss comes back
 * as null, kNoOrder or false. Only FindColumnKey folds higher columns onto the typed one; the
 * other column lookups take the number as given.
 */
#include "jucekelvoralib/src/PresetBrowser/Filters/ResultColumns.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace JuceKelvoraLib::ResultColumns
{
namespace
{
// The sign is tested first because -1 cast to unsigned would become a huge column number.
bool InColumn(const SSortKey& key, uint64_t column)
{
    return key.mColumn >= 0 && static_cast<uint64_t>(key.mColumn) == column;
}

const SSortKey* KeyAt(uint64_t column, uint64_t option)
{
    for (const SSortKey& key : kSortKeys)
        if (InColumn(key, column) && key.mOption == option)
            return &key;
    return nullptr;
}
} // namespace

const SSortKey* FindSortKey(int32_t value)
{
    for (const SSortKey& key : kSortKeys)
        if (key.mValue == value)
            return &key;
    return nullptr;
}

const SSortKey* FindColumnKey(uint64_t column, uint64_t typeIndex)
{
    column = std::min(column, kTypedColumn);
    const auto keys = std::count_if(std::begin(kSortKeys), std::end(kSortKeys),
                                    [&](const SSortKey& key) { return InColumn(key, column); });
    // Column 0 has one key, so any type index picks it; column 5 is read as 2, where index 1 gives
    // kByPack and index 3 gives null.
    return KeyAt(column, keys == 1 ? 0 : typeIndex);
}

int32_t SortValueOfColumn(uint64_t column, uint64_t typeIndex)
{
    const SSortKey* key = FindColumnKey(column, typeIndex);
    return key != nullptr ? key->mValue : kNoOrder;
}

bool OrdersByName(int32_t value)
{
    const SSortKey* key = FindSortKey(value);
    return key != nullptr && key->mSource == LeanRows::ESortSource::kLowerName;
}

bool IsKeyOfColumn(int32_t value, uint64_t column)
{
    const SSortKey* key = FindSortKey(value);
    return key != nullptr && InColumn(*key, column);
}

std::vector<std::string> OptionTitles(uint64_t column)
{
    std::vector<std::string> titles;
    // The number of titles so far is the next option to ask for, so the walk ends at the first gap
    // or untitled key: column 2 gives DESIGNER and BANK, then stops at option 2.
    for (const SSortKey* key = KeyAt(column, 0); key != nullptr && key->mTitle != nullptr;
         key = KeyAt(column, titles.size()))
        titles.push_back(key->mTitle);
    return titles;
}

float StoredSort(int32_t value, bool descending)
{
    return static_cast<float>(descending ? -value : value);
}

const SSortKey* StoredSortKey(float stored, bool& descending)
{
    // These tests come before the cast to an integer, which is undefined for NaN or numbers out of
    // range; 2.5 and 7 are refused here.
    if (!std::isfinite(stored) || stored != std::trunc(stored) || std::abs(stored) >= PastLastSortValue())
        return nullptr;
    const SSortKey* key = FindSortKey(static_cast<int32_t>(std::abs(stored)));
    if (key == nullptr || key->mColumn < 0)
        return nullptr;
    // Written only on success: -5 gives kByPack descending, while 0 and 6 return null and leave
    // the caller's flag alone.
    descending = stored < 0.0f;
    return key;
}
} // namespace JuceKelvoraLib::ResultColumns
