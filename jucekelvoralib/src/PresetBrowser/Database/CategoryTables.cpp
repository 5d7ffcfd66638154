/*
 * Loads the category tables and one instrument's featured rows with a single statement, then
 * answers each result row's lookups from memory. Read clears everything, lets the row callback
 * distribute the rows by the index in their first column, and only then ranks names and orders the
 * featured rows, since both need the complete set. Resolve turns a row's ids into pointers into
 * these tables, which hold only until the next Read. The remaining functions test whether a
 * condition's SQL and the library's LOWER agree with this way of reading, and lower names to
 * match.
 */
#include "jucekelvoralib/src/PresetBrowser/Database/CategoryTables.h"

#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"
#include "jucekelvoralib/src/PresetBrowser/Database/TypedValues.h"

#include <algorithm>

namespace JuceKelvoraLib
{
namespace
{
// The table's index, its key, name, lowered name and number column; the featured rows as
// their preset's key and index.
const std::string kSelectCategoryTables =
    "SELECT 0, key_id, name, LOWER(name), NULL FROM Types_V2 "
    "UNION ALL SELECT 1, key_id, name, LOWER(name), NULL FROM Subtypes_V2 "
    "UNION ALL SELECT 2, key_id, name, LOWER(name), factory FROM Packs "
    "UNION ALL SELECT 3, key_id, name, LOWER(name), NULL FROM Sound_Designers "
    "UNION ALL SELECT 4, key_id, name, LOWER(name), NULL FROM Instruments "
    "UNION ALL SELECT 5, key_id, name, LOWER(name), variation_idx FROM Variations "
    "UNION ALL SELECT 6, preset_key, NULL, NULL, featured_idx FROM Featured WHERE instrument_key = ";

// Has to match both the number in the last SELECT and the length of byIndex: 0 to 5 choose a
// table, 6 the featured rows.
constexpr int64_t kFeaturedRows = 6;

int ReadCategoryTableRow(void* param, const PlatformSqlite::SSqliteApi& api, sqlite3_stmt* s)
{
    auto& tables = *static_cast<SCategoryTables*>(param);
    // The order follows the numbers in the SELECTs, so index 2 must be Packs; a table added to the
    // SQL needs its place here too.
    CategoryTable* const byIndex[] = {&tables.mTypes,     &tables.mSubtypes,    &tables.mPacks,
                                      &tables.mDesigners, &tables.mInstruments, &tables.mVariations};
    const int64_t index = api.mColumnInt64(s, 0);
    sqlite3_value* key = api.mColumnValue(s, 1);
    // A key of another type meets no preset's integer key.
    if (index < 0 || index > kFeaturedRows || api.mValueType(key) != SQLITE_INTEGER)
        return 0;
    if (index == kFeaturedRows)
    {
        auto& featured = tables.mFeatured.emplace_back();
        featured.first = api.mValueInt64(key);
        ReadSortValue(api, api.mColumnValue(s, 4), featured.second);
        return 0;
    }
    SCategoryRow row;
    sqlite3_value* name = api.mColumnValue(s, 2);
    // The type is asked before the value is read as text, because SQLite leaves a value's type
    // undefined after a conversion.
    row.mNameIsNull = api.mValueType(name) == SQLITE_NULL;
    row.mName = TypedValues::CString(api, name);
    sqlite3_value* number = api.mColumnValue(s, 4);
    row.mNumber = TypedValues::Number(api, number);
    row.mIsOne = TypedValues::IsOne(api, number);
    SSortValue lower;
    ReadSortValue(api, api.mColumnValue(s, 3), lower);
    byIndex[index]->Add(api.mValueInt64(key), std::move(row), std::move(lower));
    return 0;
}
} // namespace

void CategoryTable::Clear()
{
    mDense.clear();
    mSparse.clear();
    mLowerNames.clear();
}

void CategoryTable::Add(int64_t key, SCategoryRow row, SSortValue lowerName)
{
    row.mPresent = true;
    if (key >= 0 && key < kDenseKeys)
    {
        // Growing fills the gap with rows whose mPresent is false: key 5 in an empty table makes
        // six slots, and Find gives nullptr for 0 to 4. Growth can also move the rows, so no
        // pointer from Find may be kept across an Add. Negative keys and those from 65536 up go to
        // the map.
        const auto at = static_cast<size_t>(key);
        if (mDense.size() <= at)
            mDense.resize(at + 1);
        mDense[at] = std::move(row);
    }
    else
        mSparse[key] = std::move(row);
    mLowerNames.emplace_back(std::move(lowerName), key);
}

// Replaces text comparison by integer comparison for later sorting. Works once per filling, after
// the last Add, because the lowered names are dropped at the end and a later batch would be ranked
// on its own scale.
void CategoryTable::RankSortKeys()
{
    std::sort(mLowerNames.begin(), mLowerNames.end(),
              [](const auto& a, const auto& b) { return CompareSortValues(a.first, b.first) < 0; });
    int64_t rank = 0;
    for (size_t i = 0; i < mLowerNames.size(); ++i)
    {
        const SSortValue& lower = mLowerNames[i].first;
        // Find cannot return nullptr here, since Add stored a row for every key in this list.
        SSortValue& key = const_cast<SCategoryRow*>(Find(mLowerNames[i].second))->mSortKey;
        if (lower.mType == SQLITE_NULL)
        {
            key.mType = SQLITE_NULL;
            continue;
        }
        // Equal names share a rank: bass, bass, lead get 0, 0, 1. After a NULL row they get 1, 1,
        // 2, which orders them the same way.
        if (i > 0 && CompareSortValues(mLowerNames[i - 1].first, lower) != 0)
            ++rank;
        key.mType = SQLITE_INTEGER;
        key.mInteger = rank;
    }
    mLowerNames.clear();
}

// The marks are mutable, so even const tables carry the state of one pass, and two passes cannot
// use them at the same time.
void CategoryTable::ClearListed() const
{
    for (const SCategoryRow& row : mDense)
        row.mListed = false;
    for (const auto& [key, row] : mSparse)
        row.mListed = false;
}

void SCategoryTables::ClearListed() const
{
    for (const CategoryTable* table : {&mTypes, &mSubtypes, &mPacks, &mDesigners, &mInstruments, &mVariations})
        table->ClearListed();
}

const SCategoryRow* CategoryTable::FindSparse(int64_t key) const
{
    const auto found = mSparse.find(key);
    return found != mSparse.end() ? &found->second : nullptr;
}

// After false the tables may be empty or partly filled and have no ranks, so they must not be used
// for lookups.
bool SCategoryTables::Read(Database& database, uint32_t instrumentKey)
{
    CategoryTable* const all[] = {&mTypes, &mSubtypes, &mPacks, &mDesigners, &mInstruments, &mVariations};
    for (CategoryTable* table : all)
        table->Clear();
    mFeatured.clear();
    // The SQL ends in an open comparison, which the instrument key completes.
    if (database.ExecuteStatement(kSelectCategoryTables + std::to_string(instrumentKey), {}, &ReadCategoryTableRow,
                                  this) != 0)
        return false;
    for (CategoryTable* table : all)
        table->RankSortKeys();
    // FeaturedOf searches by halves and needs this order by preset key; the index decides among
    // rows of the same preset.
    std::stable_sort(mFeatured.begin(), mFeatured.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : CompareSortValues(a.second, b.second) < 0;
    });
    return true;
}

std::pair<const std::pair<int64_t, SSortValue>*, const std::pair<int64_t, SSortValue>*>
SCategoryTables::FeaturedOf(int64_t presetKey) const
{
    const auto* first = mFeatured.data();
    const auto* last = first + mFeatured.size();
    if (first == last)
        return {first, last};
    // With keys 3, 7, 7, 9, preset 7 gets the range of the two middle rows, and preset 8 gets an
    // empty range standing at 9.
    const auto* from =
        std::lower_bound(first, last, presetKey, [](const auto& row, int64_t key) { return row.first < key; });
    const auto* to = from;
    while (to != last && to->first == presetKey)
        ++to;
    return {from, to};
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::LeanRows
{
// The order must stay that of EColumn, as columns are read by number: pi.pack, for example, stands
// at 11, the value of kPack.
const char* const kSelectColumns =
    "SELECT pi.key_id, pi.name, pi.file_path, pi.instrument_key, pi.favorite, pi.mode, "
    "pi.instrument_key_part1, pi.instrument_key_part2, pi.quodeck_factory, pi.type_v2, pi.subtype_v2, pi.pack, "
    "pi.instrument_variation_key_id, pi.instrument_variation_part1_key_id, pi.instrument_variation_part2_key_id, "
    "pi.sound_designer";

bool Resolve(const SCategoryTables& tables, const PlatformSqlite::SSqliteApi& api, sqlite3_stmt* s, SRefs& refs)
{
    const auto at = [&](int column) { return api.mColumnValue(s, column); };
    refs.mType = tables.mTypes.Find(api, at(kType));
    refs.mPack = tables.mPacks.Find(api, at(kPack));
    refs.mDesigner = tables.mDesigners.Find(api, at(kDesigner));
    // This value belongs to the statement's current row and is valid only until the next step.
    refs.mInstrumentKey = at(kInstrument);
    refs.mInstrument = tables.mInstruments.Find(api, refs.mInstrumentKey);
    refs.mVariation = tables.mVariations.Find(api, at(kVariation));
    // These five stand for inner joins, so one missing row drops the result row. Subtype and the
    // two part variations below may stay nullptr. On false, refs is only partly filled.
    if (refs.mType == nullptr || refs.mPack == nullptr || refs.mDesigner == nullptr || refs.mInstrument == nullptr ||
        refs.mVariation == nullptr)
        return false;
    refs.mSubtype = tables.mSubtypes.Find(api, at(kSubtype));
    refs.mVariationPart1 = tables.mVariations.Find(api, at(kVariationPart1));
    refs.mVariationPart2 = tables.mVariations.Find(api, at(kVariationPart2));
    refs.mKey = api.mValueInt64(at(kKey));
    return true;
}

bool NamesJoinedTable(const std::string& sql)
{
    static const char* const kAliases[] = {"t", "st", "i", "p", "v", "v1", "v2", "sd", "f"};
    const auto identifier = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               static_cast<unsigned char>(c) >= 0x80;
    };
    // Walks back from each dot over the whole identifier, so "pi.mode" yields pi and does not
    // match, while "P.name" matches p. A dot inside a quoted text can match as well, which merely
    // keeps the joins.
    for (size_t dot = sql.find('.'); dot != std::string::npos; dot = sql.find('.', dot + 1))
    {
        size_t start = dot;
        while (start > 0 && identifier(sql[start - 1]))
            --start;
        const std::string name = sql.substr(start, dot - start);
        for (const char* alias : kAliases)
            if (name.size() == std::char_traits<char>::length(alias) &&
                std::equal(name.begin(), name.end(), alias,
                           [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b; }))
                return true;
    }
    return false;
}

void ReadAsciiLower(const PlatformSqlite::SSqliteApi& api, sqlite3_value* value, SSortValue& lowered)
{
    if (api.mValueType(value) == SQLITE_NULL)
    {
        lowered.mType = SQLITE_NULL;
        return;
    }
    // As LOWER reads its argument: the text, then its length in bytes.
    const auto* text = reinterpret_cast<const char*>(api.mValueText(value));
    const int size = api.mValueBytes(value);
    lowered.mType = SQLITE_TEXT;
    // A null text becomes an empty string. Only the bytes A to Z change below, so multi-byte UTF-8
    // characters stay intact.
    lowered.mBytes.assign(text != nullptr ? text : "", text != nullptr ? static_cast<size_t>(size) : 0);
    for (char& c : lowered.mBytes)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
}

bool HasAsciiLower(Database& database)
{
    // A LOWER with Unicode case rules (ICU) lowers the A with diaeresis too.
    std::string same;
    // An ASCII-only LOWER changes just the B (66) to b (98), so the comparison gives 1; one that
    // also lowers character 196 gives 0. A failed statement counts as false.
    return database.ExecuteText("SELECT LOWER(char(196, 66)) = char(196, 98)", &same) == 0 && same == "1";
}
} // namespace JuceKelvoraLib::LeanRows
