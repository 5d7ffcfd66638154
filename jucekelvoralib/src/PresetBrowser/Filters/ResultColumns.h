#pragma once

// The result list's sort keys, one row each: the value the sort state holds, the filter
// query's ORDER BY expression and when the featured ranking goes before it, where the rows
// ordered beside the statement take the key's values, and the header's column and option
// that choose the key with the option's title. A new sort key or column type is one row here.

#include "jucekelvoralib/src/PresetBrowser/Database/SortSource.h"

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib::ResultColumns
{
// The sort values; any other value (0 among them) gives no order.
enum ESortValue : int32_t
{
    kNoOrder = 0,
    kByName = 1,
    kBySubtype = 2,
    kByDesigner = 3,
    kByInstrument = 4,
    kByPack = 5,
    kByFeatured = 6,
};

enum class EFeatured
{
    kNever,
    // With the list's featured ranking on.
    kWhenFeaturedFirst,
    kAlways,
};

struct SSortKey
{
    ESortValue mValue;
    const char* mExpression;
    EFeatured mFeatured;
    LeanRows::ESortSource mSource;
    // The header column whose sort button picks the key, -1 for none (the featured toggle's
    // order), and the column's type index (its option) at which it does.
    int32_t mColumn;
    uint64_t mOption;
    // The option's title in the header; null when no header option offers it (a type the
    // controller maps, which only a stored preference picks).
    const char* mTitle;
};

// The featured ranking's term, descending, before a key's own.
constexpr const char* kFeaturedExpression = "f.featured_idx";
// The column whose shown value the user picks among its types ("Pref_presetbrowserresultlist_column2_type").
constexpr uint64_t kTypedColumn = 2;

using LeanRows::ESortSource;
constexpr SSortKey kSortKeys[] = {
    {kByName, "LOWER(pi.name)", EFeatured::kWhenFeaturedFirst, ESortSource::kLowerName, 0, 0, "NAME"},
    {kBySubtype, "LOWER(st.name)", EFeatured::kNever, ESortSource::kSubtype, 1, 0, "TYPE"},
    {kByDesigner, "LOWER(sd.name)", EFeatured::kNever, ESortSource::kDesigner, 2, 0, "DESIGNER"},
    {kByInstrument, "LOWER(i.name)", EFeatured::kNever, ESortSource::kInstrument, 2, 2, nullptr},
    {kByPack, "LOWER(p.name)", EFeatured::kNever, ESortSource::kPack, 2, 1, "BANK"},
    {kByFeatured, "LOWER(pi.name)", EFeatured::kAlways, ESortSource::kLowerName, -1, 0, nullptr},
};
// The value after the highest key's: the first above them that gives no order.
constexpr int32_t PastLastSortValue()
{
    int32_t last = kNoOrder;
    for (const SSortKey& key : kSortKeys)
        last = key.mValue > last ? key.mValue : last;
    return last + 1;
}

// The key of a sort value; null for no order.
const SSortKey* FindSortKey(int32_t value);
// The key a column's sort button or option picks at the column's type index: a column of one
// key picks it at any index, a column past the typed one takes the typed column's types; null
// when none does.
const SSortKey* FindColumnKey(uint64_t column, uint64_t typeIndex);
// FindColumnKey's value, kNoOrder for none.
int32_t SortValueOfColumn(uint64_t column, uint64_t typeIndex);
// The name and featured orders, which the sort state keeps on one side and the column orders
// on the other.
bool OrdersByName(int32_t value);
// Whether the value is one the column's options pick.
bool IsKeyOfColumn(int32_t value, uint64_t column);
// The titles of the column's options, by type index.
std::vector<std::string> OptionTitles(uint64_t column);
// The sort as a preference keeps it: the key's value, negated when descending.
float StoredSort(int32_t value, bool descending);
// The key of a stored sort when a header column's button picks it, with its direction; null
// for any other number (the preferences file is the user's).
const SSortKey* StoredSortKey(float stored, bool& descending);
} // namespace JuceKelvoraLib::ResultColumns
