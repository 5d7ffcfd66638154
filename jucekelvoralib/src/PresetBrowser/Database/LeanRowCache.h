#pragma once

// The presets' own columns of every row, read once and kept while the database is as it was:
// a refilter's statement then hands over only each matching preset's key and flags, and the
// rest of the row comes from here. "As it was" is the connection's count of changed rows
// (its own writes, temporary tables included), the file's data version (commits of every
// other connection) and the schema's version, all read by one statement before and after
// the refilter's statement, and the count of the connection's rolled back transactions.

#include "jucekelvoralib/src/PresetBrowser/Database/CategoryTables.h"

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class Database;
}

namespace JuceKelvoraLib::LeanRows
{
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
    // The name, then the file path, in LeanRowCache::Texts().
    size_t mTextsAt = 0;
    size_t mNameSize = 0;
    size_t mFilePathSize = 0;
    // LOWER(pi.name) when the library's LOWER is ASCII only.
    SSortValue mLowerName;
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
    bool Fill(Database& database, const SCategoryTables& tables, const SStamp& stamp, uint32_t instrumentKey,
              bool asciiLower);
    void Invalidate() { mValid = false; }

    // The row of a preset key; nullptr when it was not read. The statement meets the keys in
    // ascending order as a rule: the search starts after the last row found.
    const SCachedRow* Find(int64_t key) const;
    const std::string& Texts() const { return mTexts; }

private:
    friend int ReadCachedRow(void*, const PlatformSqlite::SSqliteApi&, sqlite3_stmt*);
    bool mValid = false;
    SStamp mStamp;
    uint32_t mInstrumentKey = 0;
    bool mAsciiLower = false;
    const SCategoryTables* mTables = nullptr;
    // In ascending key order (the table's scan order), with their keys beside them.
    std::vector<int64_t> mKeys;
    std::vector<SCachedRow> mRows;
    std::string mTexts;
    mutable size_t mNext = 0;
};
} // namespace JuceKelvoraLib::LeanRows
