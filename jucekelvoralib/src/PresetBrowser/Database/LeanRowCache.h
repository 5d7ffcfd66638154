#pragma once

// The presets' own columns of every row, read once and kept while the database is as it was:
// a refilter's statement then hands over only each matching preset's key and flags, and the
// rest of the row comes from here. "As it was" is the connection's count of changed rows
// (its own writes, temporary tables included), the file's data version (commits of every
// other connection) and the schema's version, all read by one statement before and after
// the refilter's statement, and the count of the connection's rolled back transactions.

#include "jucekelvoralib/src/PresetBrowser/Database/CategoryTables.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class Database;
}

namespace JuceKelvoraLib::LeanRows
{
// lower_bound from first, by steps that double before the binary search: keys looked up in
// ascending order lie near the one before.
template <class Iterator, class Key, class Less>
Iterator GallopTo(Iterator first, Iterator last, const Key& key, Less less)
{
    size_t step = 1;
    Iterator low = first;
    while (static_cast<size_t>(last - low) > step && less(*(low + static_cast<std::ptrdiff_t>(step)), key))
    {
        low += static_cast<std::ptrdiff_t>(step);
        step *= 2;
    }
    const Iterator high = static_cast<size_t>(last - low) > step ? low + static_cast<std::ptrdiff_t>(step) + 1 : last;
    return std::lower_bound(low, high, key, less);
}

struct SCachedRow
{
    // The category rows, resolved against the tables read with the rows (mFeatured unset).
    SRefs mRefs;
    // False when an inner join of the query would drop the row.
    bool mJoined = false;
    int32_t mInstrument = 0;
    int32_t mMode = 0;
    int32_t mInstrumentPart1 = 0;
    int32_t mInstrumentPart2 = 0;
    bool mFavorite = false;
    bool mQuodeckFactory = false;
    // The category columns as stored (type_v2, subtype_v2, pack, instrument_variation_key_id,
    // sound_designer), each with whether it holds an integer: a filter change's conditions
    // on them are told from these without reading the row again.
    std::array<int64_t, 5> mCategoryIds{};
    uint8_t mIntegralIds = 0;
    // The name, then the file path, in LeanRowCache::Texts().
    size_t mTextsAt = 0;
    size_t mNameSize = 0;
    size_t mFilePathSize = 0;
    // LOWER(pi.name) when the library's LOWER is ASCII only.
    SSortValue mLowerName;
};

// Rows with their texts and the category tables they refer to. Shared with the result lists
// that point into them: a store is never written again once filled (the cache fills a new
// one), so a list shows what its refilter read whatever the library did since.
struct SRowStore
{
    // Which fill of a cache the rows are, distinct over the process.
    uint64_t mFill = 0;
    std::shared_ptr<const SCategoryTables> mTables;
    std::vector<SCachedRow> mRows;
    std::string mTexts;
};

class LeanRowCache
{
public:
    struct SStamp
    {
        int64_t mTotalChanges = -1;
        int64_t mDataVersion = -1;
        int64_t mSchemaVersion = -1;
        uint64_t mRollbacks = 0;
        bool operator==(const SStamp& other) const
        {
            return mTotalChanges == other.mTotalChanges && mDataVersion == other.mDataVersion &&
                   mSchemaVersion == other.mSchemaVersion && mRollbacks == other.mRollbacks;
        }
    };

    // The database's stamp now; false when it cannot be read (the cache then serves nothing).
    static bool ReadStamp(Database& database, SStamp& stamp);

    // Whether the rows were read at this stamp, for this instrument and way of lowering.
    bool Serves(const SStamp& stamp, uint32_t instrumentKey, bool asciiLower) const
    {
        return mValid && stamp == mStamp && instrumentKey == mInstrumentKey && asciiLower == mAsciiLower;
    }
    // Reads every preset's row, resolved against tables (read just before). False, with the
    // cache left invalid, when the statement failed.
    bool Fill(Database& database, std::shared_ptr<const SCategoryTables> tables, const SStamp& stamp,
              uint32_t instrumentKey, bool asciiLower);
    void Invalidate() { mValid = false; }
    // The stamp moved from before to after by this connection's own writes alone (a
    // temporary table's rows): the rows are still those of the library, and serve after.
    static bool OwnWritesOnly(const SStamp& before, const SStamp& after)
    {
        return before.mDataVersion == after.mDataVersion && before.mSchemaVersion == after.mSchemaVersion &&
               before.mRollbacks == after.mRollbacks && before.mTotalChanges >= 0 &&
               after.mTotalChanges >= before.mTotalChanges;
    }
    void Advance(const SStamp& before, const SStamp& after)
    {
        if (mValid && before == mStamp && OwnWritesOnly(before, after))
            mStamp = after;
    }
    uint64_t GetFill() const { return mValid && mStore != nullptr ? mStore->mFill : 0; }
    // Every characteristic link (preset key, characteristic key), by preset key, read on
    // the first call after a fill and kept with the rows; nullptr while the cache serves
    // nothing or when the statement failed.
    const std::vector<std::pair<int64_t, int64_t>>* Links(Database& database);
    // With the links: per kept row (in Find's order, row k at Store()->mRows[k]), the first
    // of its links, or of those of the next keys when it has none.
    const std::vector<uint32_t>& LinkStarts() const { return mLinkStarts; }

    // The row of a preset key; nullptr when it was not read. The statement meets the keys in
    // ascending order as a rule: the search starts after the last row found.
    const SCachedRow* Find(int64_t key) const;
    const std::string& Texts() const { return mStore->mTexts; }
    // What the rows Find answers live in (set once a fill began).
    const std::shared_ptr<SRowStore>& Store() const { return mStore; }

private:
    friend int ReadCachedRow(void*, const PlatformSqlite::SSqliteApi&, sqlite3_stmt*);
    bool mValid = false;
    SStamp mStamp;
    uint32_t mInstrumentKey = 0;
    bool mAsciiLower = false;
    // In ascending key order (the table's scan order), with their keys beside them.
    std::vector<int64_t> mKeys;
    std::shared_ptr<SRowStore> mStore;
    std::vector<std::pair<int64_t, int64_t>> mLinks;
    std::vector<uint32_t> mLinkStarts;
    uint64_t mLinksFill = 0;
    mutable size_t mNext = 0;
};
} // namespace JuceKelvoraLib::LeanRows
