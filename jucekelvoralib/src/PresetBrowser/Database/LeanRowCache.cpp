#include "jucekelvoralib/src/PresetBrowser/Database/LeanRowCache.h"

#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"
#include "jucekelvoralib/src/PresetBrowser/Database/TypedValues.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <cstring>

namespace JuceKelvoraLib::LeanRows
{
namespace
{
const std::string kSelectStamp = "SELECT total_changes(), (SELECT data_version FROM pragma_data_version), "
                                 "(SELECT schema_version FROM pragma_schema_version)";

int ReadStampRow(void* param, const PlatformSqlite::SSqliteApi& api, sqlite3_stmt* s)
{
    auto& stamp = *static_cast<LeanRowCache::SStamp*>(param);
    for (int column = 0; column < 3; ++column)
        if (api.mColumnType(s, column) != SQLITE_INTEGER)
            return 0;
    stamp.mTotalChanges = api.mColumnInt64(s, 0);
    stamp.mDataVersion = api.mColumnInt64(s, 1);
    stamp.mSchemaVersion = api.mColumnInt64(s, 2);
    return 0;
}
} // namespace

bool LeanRowCache::ReadStamp(Database& database, SStamp& stamp)
{
    stamp = SStamp();
    stamp.mRollbacks = database.GetRollbackCount();
    return database.ExecuteStatement(kSelectStamp, {}, &ReadStampRow, &stamp) == 0 && stamp.mTotalChanges >= 0 &&
           stamp.mDataVersion >= 0 && stamp.mSchemaVersion >= 0;
}

// The same fields from the same columns as the lean result rows read them.
int ReadCachedRow(void* param, const PlatformSqlite::SSqliteApi& api, sqlite3_stmt* s)
{
    using namespace TypedValues;
    auto& cache = *static_cast<LeanRowCache*>(param);
    const auto at = [&](int column) { return api.mColumnValue(s, column); };
    SRefs refs;
    SRowStore& store = *cache.mStore;
    const bool joined = Resolve(*store.mTables, api, s, refs);
    // Resolve stops at the first missing inner join: the key is read here for every row.
    sqlite3_value* key = at(kKey);
    if (api.mValueType(key) != SQLITE_INTEGER)
        return 0;
    cache.mKeys.push_back(api.mValueInt64(key));
    SCachedRow& row = store.mRows.emplace_back();
    row.mJoined = joined;
    if (!joined)
        return 0;
    row.mRefs = refs;
    row.mRefs.mInstrumentKey = nullptr;
    row.mInstrument = Number(api, at(kInstrument));
    row.mFavorite = IsOne(api, at(kFavorite));
    row.mMode = Number(api, at(kMode));
    row.mInstrumentPart1 = Number(api, at(kInstrumentPart1));
    row.mInstrumentPart2 = Number(api, at(kInstrumentPart2));
    row.mQuodeckFactory = IsOne(api, at(kQuodeckFactory));
    const int idColumns[] = {kType, kSubtype, kPack, kVariation, kDesigner};
    for (size_t i = 0; i < row.mCategoryIds.size(); ++i)
    {
        sqlite3_value* id = at(idColumns[i]);
        if (api.mValueType(id) != SQLITE_INTEGER)
            continue;
        row.mCategoryIds[i] = api.mValueInt64(id);
        row.mIntegralIds = static_cast<uint8_t>(row.mIntegralIds | (1u << i));
    }
    // The texts as the entry's strings would hold them: up to their first NUL.
    sqlite3_value* const nameValue = at(kName);
    const char* name = CString(api, nameValue);
    const char* filePath = CString(api, at(kFilePath));
    row.mTextsAt = store.mTexts.size();
    row.mNameSize = std::strlen(name);
    row.mFilePathSize = std::strlen(filePath);
    store.mTexts.append(name, row.mNameSize).append(filePath, row.mFilePathSize);
    if (cache.mAsciiLower)
        ReadAsciiLower(api, nameValue, row.mLowerName);
    return 0;
}

bool LeanRowCache::Fill(Database& database, std::shared_ptr<const SCategoryTables> tables, const SStamp& stamp,
                        uint32_t instrumentKey, bool asciiLower)
{
    mValid = false;
    mAsciiLower = asciiLower;
    mKeys.clear();
    // A new store each time: the result lists (of any thread) that point into the last one
    // keep it as it is.
    mStore = std::make_shared<SRowStore>();
    mStore->mTables = std::move(tables);
    static std::atomic<uint64_t> fills{0};
    mStore->mFill = ++fills;
    mNext = 0;
    // The table's own order: its rows by key, with no sorter.
    if (database.ExecuteStatement(std::string(kSelectColumns) + " FROM Preset_Id pi ORDER BY pi.key_id", {},
                                  &ReadCachedRow, this) != 0)
        return false;
    mStamp = stamp;
    mInstrumentKey = instrumentKey;
    mValid = true;
    return true;
}

namespace
{
// As the links' readers read them: a NULL characteristic, or a preset key that is not an
// integer, is no link.
int ReadLinkRow(void* param, const PlatformSqlite::SSqliteApi& api, sqlite3_stmt* s)
{
    if (api.mColumnType(s, 0) != SQLITE_INTEGER || api.mColumnType(s, 1) == SQLITE_NULL)
        return 0;
    static_cast<std::vector<std::pair<int64_t, int64_t>>*>(param)->emplace_back(api.mColumnInt64(s, 0),
                                                                                 api.mColumnInt64(s, 1));
    return 0;
}
} // namespace

const std::vector<std::pair<int64_t, int64_t>>* LeanRowCache::Links(Database& database)
{
    if (!mValid || mStore == nullptr)
        return nullptr;
    if (mLinksFill == mStore->mFill)
        return &mLinks;
    mLinks.clear();
    mLinksFill = 0;
    if (database.ExecuteStatement("SELECT preset_key, characteristic_key FROM Preset_Characteristics", {},
                                  &ReadLinkRow, &mLinks) != 0)
        return nullptr;
    // Stable: a preset's links keep the order the table gave them in.
    std::stable_sort(mLinks.begin(), mLinks.end(),
                     [](const auto& left, const auto& right) { return left.first < right.first; });
    // Both in key order: one walk.
    mLinkStarts.resize(mKeys.size());
    size_t link = 0;
    for (size_t row = 0; row < mKeys.size(); ++row)
    {
        while (link < mLinks.size() && mLinks[link].first < mKeys[row])
            ++link;
        mLinkStarts[row] = static_cast<uint32_t>(link);
    }
    mLinksFill = mStore->mFill;
    return &mLinks;
}

const SCachedRow* LeanRowCache::Find(int64_t key) const
{
    const size_t count = mKeys.size();
    if (mNext < count && mKeys[mNext] == key)
        return &mStore->mRows[mNext++];
    const auto from = mNext < count && mKeys[mNext] < key ? mKeys.begin() + static_cast<std::ptrdiff_t>(mNext)
                                                          : mKeys.begin();
    const auto found = GallopTo(from, mKeys.end(), key, std::less<int64_t>());
    if (found == mKeys.end() || *found != key)
        return nullptr;
    mNext = static_cast<size_t>(found - mKeys.begin());
    return &mStore->mRows[mNext++];
}
} // namespace JuceKelvoraLib::LeanRows
