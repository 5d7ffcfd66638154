#pragma once

// The small tables a result row refers to (types, subtypes, banks, designers, instruments,
// instrument variations: a few dozen rows each) held in memory for one refilter. The rows'
// statement then carries only the preset's own columns and these ids, instead of joining
// eight tables on every row; each row's names, sort keys and values come from here, read as
// the joins would have read them.

#include "jucekelvoralib/src/PresetBrowser/Database/SortValues.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace JuceKelvoraLib
{
class Database;

struct SCategoryRow
{
    std::string mName;
    bool mNameIsNull = false;
    // LOWER(name) as its rank among the table's rows (equal texts, equal ranks), or NULL:
    // ordered as the texts would be.
    SSortValue mSortKey;
    // The table's number column as the row readers read it: variation_idx as a number, a
    // bank's factory as whether it is 1.
    int32_t mNumber = 0;
    bool mIsOne = false;
    bool mPresent = false;
    // Set once the row's name is in the value list of its category during one pass.
    mutable bool mListed = false;
};

class CategoryTable
{
public:
    void Clear();
    void Add(int64_t key, SCategoryRow row, SSortValue lowerName);
    // After the last Add: ranks the rows' lowered names.
    void RankSortKeys();
    // Every row unlisted again, for another pass over the same tables.
    void ClearListed() const;
    // The row of an integer key; nullptr for any other value (an inner join would drop it).
    const SCategoryRow* Find(const PlatformSqlite::SSqliteApi& api, sqlite3_value* key) const
    {
        return api.mValueType(key) == SQLITE_INTEGER ? Find(api.mValueInt64(key)) : nullptr;
    }
    // Inline: every result row looks up eight keys.
    const SCategoryRow* Find(int64_t key) const
    {
        if (key >= 0 && key < kDenseKeys)
        {
            const auto at = static_cast<size_t>(key);
            return at < mDense.size() && mDense[at].mPresent ? &mDense[at] : nullptr;
        }
        return FindSparse(key);
    }

private:
    const SCategoryRow* FindSparse(int64_t key) const;
    // Keys below this bound sit at their own index.
    static constexpr int64_t kDenseKeys = 1 << 16;
    std::vector<SCategoryRow> mDense;
    std::unordered_map<int64_t, SCategoryRow> mSparse;
    std::vector<std::pair<SSortValue, int64_t>> mLowerNames;
};

struct SCategoryTables
{
    CategoryTable mTypes;
    CategoryTable mSubtypes;
    CategoryTable mPacks;
    CategoryTable mDesigners;
    CategoryTable mInstruments;
    CategoryTable mVariations;
    // The featured indexes of the instrument's presets, by preset key and then index (as the
    // join on the featured table's unique index meets them; a preset featured twice has two
    // rows).
    std::vector<std::pair<int64_t, SSortValue>> mFeatured;

    // Every table in one statement. False when it failed.
    bool Read(Database& database, uint32_t instrumentKey);
    void ClearListed() const;
    // The featured rows of one preset; first == last when it has none.
    std::pair<const std::pair<int64_t, SSortValue>*, const std::pair<int64_t, SSortValue>*>
    FeaturedOf(int64_t presetKey) const;
};
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::LeanRows
{
struct SCachedRow;

// The columns of a result row without the category and featured joins: the preset's own.
extern const char* const kSelectColumns;
enum EColumn
{
    kKey = 0,
    kName,
    kFilePath,
    kInstrument,
    kFavorite,
    kMode,
    kInstrumentPart1,
    kInstrumentPart2,
    kQuodeckFactory,
    kType,
    kSubtype,
    kPack,
    kVariation,
    kVariationPart1,
    kVariationPart2,
    kDesigner,
    kColumnCount
};

// The rows a result row refers to; nullptr where a left join finds none.
struct SRefs
{
    const SCategoryRow* mType = nullptr;
    const SCategoryRow* mSubtype = nullptr;
    const SCategoryRow* mPack = nullptr;
    const SCategoryRow* mDesigner = nullptr;
    const SCategoryRow* mInstrument = nullptr;
    const SCategoryRow* mVariation = nullptr;
    const SCategoryRow* mVariationPart1 = nullptr;
    const SCategoryRow* mVariationPart2 = nullptr;
    // The featured index of this row, nullptr for none (the left join's NULL).
    const SSortValue* mFeatured = nullptr;
    // The row's preset key (the table's integer key) and instrument key, read once.
    int64_t mKey = 0;
    sqlite3_value* mInstrumentKey = nullptr;
    // Set when the row's own columns come from the cache instead of the statement.
    const SCachedRow* mCachedRow = nullptr;
};

// A result row as read, until its place in the order is known: the result list's entries
// are large, and are then made once each, in order, instead of being moved into it.
struct SStagedRow
{
    SRefs mRefs;
    int64_t mKey = 0;
    int32_t mInstrument = 0;
    int32_t mMode = 0;
    int32_t mInstrumentPart1 = 0;
    int32_t mInstrumentPart2 = 0;
    bool mFavorite = false;
    bool mFeatured = false;
    bool mQuodeckFactory = false;
    // The name, then the file path, in SStagedRows::mTexts.
    size_t mTextsAt = 0;
    size_t mNameSize = 0;
    size_t mFilePathSize = 0;
};

struct SStagedRows
{
    std::vector<SStagedRow> mRows;
    std::string mTexts;
    void Clear()
    {
        mRows.clear();
        mTexts.clear();
    }
};

// Looks the row's ids up. False when an inner join would drop the row.
bool Resolve(const SCategoryTables& tables, const PlatformSqlite::SSqliteApi& api, sqlite3_stmt* statement,
             SRefs& refs);

// True when the SQL text names a table that the rows without joins leave out (its alias
// followed by a dot); such a condition keeps the joins.
bool NamesJoinedTable(const std::string& sql);

// LOWER(value) as an ASCII-only LOWER gives it: NULL for NULL, else the value's text with
// A to Z lowered.
void ReadAsciiLower(const PlatformSqlite::SSqliteApi& api, sqlite3_value* value, SSortValue& lowered);
// Asks the library once whether its LOWER changes anything but ASCII letters.
bool HasAsciiLower(Database& database);
} // namespace JuceKelvoraLib::LeanRows
