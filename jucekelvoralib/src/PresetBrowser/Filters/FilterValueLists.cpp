// The values each filter category still offers, from one pass over the presets: each row
// carries the ids and names of its type, subtype, instrument variation, bank and designer,
// and whether it meets each category's own condition, so that one statement serves every
// list (each list leaves its own category's condition out). The characteristics come from
// the links of the presets that meet every condition.

#include "jucekelvoralib/src/PresetBrowser/Filters/ResultQuery.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

namespace JuceKelvoraLib
{
namespace
{
struct SSeenValues
{
    // A category holds a few values: a short list is searched before the set is needed.
    static constexpr size_t kListedIds = 16;
    std::vector<int64_t> mListed;
    std::unordered_set<int64_t> mIds;
    std::set<std::string> mNames;

    bool Insert(int64_t id)
    {
        if (std::find(mListed.begin(), mListed.end(), id) != mListed.end())
            return false;
        if (mListed.size() < kListedIds)
        {
            mListed.push_back(id);
            return true;
        }
        return mIds.insert(id).second;
    }
    bool Contains(int64_t id) const
    {
        return std::find(mListed.begin(), mListed.end(), id) != mListed.end() || mIds.count(id) != 0;
    }
    // The name is that of the id's row: read once per id.
    void Add(const PlatformSqlite::SSqliteApi& api, sqlite3_stmt* statement, int idColumn, bool nullable)
    {
        sqlite3_value* id = api.mColumnValue(statement, idColumn);
        if (nullable && api.mValueType(id) == SQLITE_NULL)
            return;
        if (!Insert(api.mValueInt64(id)))
            return;
        if (const auto* name = reinterpret_cast<const char*>(api.mColumnText(statement, idColumn + 1)))
            mNames.insert(name);
    }
    // The same from the category row a lean row refers to: each table serves one list, and
    // its row says whether it is listed already.
    void Add(const SCategoryRow* row)
    {
        if (row == nullptr || row->mListed)
            return;
        row->mListed = true;
        if (!row->mNameIsNull)
            mNames.insert(row->mName);
    }
};

struct SOnePass
{
    SSeenValues mTypes;
    SSeenValues mSubtypes;
    SSeenValues mVariations;
    SSeenValues mBanks;
    SSeenValues mDesigners;
    SSeenValues mCharacteristics;
    std::vector<int64_t>* mMatchedKeys = nullptr;
    // Beside them, while every matched row is a kept one, its place among the kept rows.
    std::vector<uint32_t>* mMatchedRows = nullptr;
    bool mRowsMatched = true;
    // The characteristics that can be listed (those with a type), by key, and their names;
    // the links are read until each of them is found.
    std::vector<std::pair<int64_t, std::optional<std::string>>> mNamedCharacteristics;
    std::vector<int64_t> mNamedKeys;
    size_t mNamedFound = 0;
    // The first column of the values' ids and names, then the flags.
    int mValueColumns = 1;
    // The flags of every row when no category has a condition of its own; -1 to read them.
    int64_t mFixedFlags = -1;
    // Set when the pass also reads the result list: the rows every condition selects.
    Database::StatementReader mResultRow = nullptr;
    void* mResultParam = nullptr;
    // Set for lean rows: the category rows each row refers to, looked up once for the lists
    // and the result row.
    const SCategoryTables* mTables = nullptr;
    LeanRows::SRefs mRefs;
    // Set when the rows' own columns come from the cache: the statement gives the keys.
    const LeanRows::LeanRowCache* mCache = nullptr;
    bool mCacheMissed = false;
    // Set to keep the cached rows' keys and flags as the statement hands them over.
    std::vector<std::pair<int64_t, int64_t>>* mRecord = nullptr;
};

// Offsets from the first value column; the flags come as the bits of one column.
enum EValueColumn
{
    kTypeId = 0,
    kSubtypeId = 2,
    kVariationId = 4,
    kBankId = 6,
    kDesignerId = 8,
    kFlags = 10,
};

int PassRow(SOnePass& pass, const PlatformSqlite::SSqliteApi& api, sqlite3_stmt* s, int64_t flags);

int ReadValueListRow(void* param, const PlatformSqlite::SSqliteApi& api, sqlite3_stmt* s)
{
    auto& pass = *static_cast<SOnePass*>(param);
    const int at = pass.mValueColumns;
    const bool lean = pass.mTables != nullptr;
    // The inner joins the lean statement leaves out drop the row here.
    if (pass.mCache != nullptr)
    {
        const LeanRows::SCachedRow* row = pass.mCache->Find(api.mColumnInt64(s, 0));
        // A key the cache lacks: the rows are not those it read.
        if (row == nullptr)
        {
            pass.mCacheMissed = true;
            return Database::kReaderDone;
        }
        if (!row->mJoined)
            return 0;
        pass.mRefs = row->mRefs;
        pass.mRefs.mCachedRow = row;
    }
    else if (lean && !LeanRows::Resolve(*pass.mTables, api, s, pass.mRefs))
        return 0;
    const int64_t flags = pass.mFixedFlags >= 0 ? pass.mFixedFlags : api.mColumnInt64(s, lean ? at : at + kFlags);
    if (pass.mRecord != nullptr && pass.mCache != nullptr)
        pass.mRecord->emplace_back(pass.mRefs.mKey, flags);
    return PassRow(pass, api, s, flags);
}

// The lists and the result row of one row whose category rows (lean) and flags are known.
// Rows played back from a record have no statement: they come from the cache, whose
// result row reads nothing of it.
int PassRow(SOnePass& pass, const PlatformSqlite::SSqliteApi& api, sqlite3_stmt* s, int64_t flags)
{
    const int at = pass.mValueColumns;
    const bool lean = pass.mTables != nullptr;
    const bool pack = (flags & kPackFlag) != 0;
    const bool type = (flags & kTypeFlag) != 0;
    const bool variation = (flags & kVariationFlag) != 0;
    const bool designer = (flags & kDesignerFlag) != 0;
    // Inner joins on the categories' keys: only the subtype may be missing.
    if (lean)
    {
        const LeanRows::SRefs& refs = pass.mRefs;
        if (pack && variation && designer)
        {
            pass.mTypes.Add(refs.mType);
            pass.mSubtypes.Add(refs.mSubtype);
        }
        if (pack && type && designer)
            pass.mVariations.Add(refs.mVariation);
        if (type && variation && designer)
            pass.mBanks.Add(refs.mPack);
        if (pack && type && variation)
            pass.mDesigners.Add(refs.mDesigner);
    }
    else
    {
        if (pack && variation && designer)
        {
            pass.mTypes.Add(api, s, at + kTypeId, false);
            pass.mSubtypes.Add(api, s, at + kSubtypeId, true);
        }
        if (pack && type && designer)
            pass.mVariations.Add(api, s, at + kVariationId, false);
        if (type && variation && designer)
            pass.mBanks.Add(api, s, at + kBankId, false);
        if (pack && type && variation)
            pass.mDesigners.Add(api, s, at + kDesignerId, false);
    }
    if ((flags & kEveryFlag) != kEveryFlag)
        return 0;
    if (lean)
    {
        // A lean row's key is the table's integer key. The featured join's rows: one per
        // featured index of the preset, one without when it has none.
        const int64_t key = pass.mRefs.mKey;
        const auto [first, last] = pass.mTables->FeaturedOf(key);
        // Counted, not stepped: with no featured rows at all both ends are null.
        const std::ptrdiff_t count = last - first;
        for (std::ptrdiff_t index = 0; index == 0 || index < count; ++index)
        {
            pass.mRefs.mFeatured = index < count ? &first[index].second : nullptr;
            pass.mMatchedKeys->push_back(key);
            if (pass.mCache != nullptr && pass.mRefs.mCachedRow != nullptr)
                pass.mMatchedRows->push_back(
                    static_cast<uint32_t>(pass.mRefs.mCachedRow - pass.mCache->Store()->mRows.data()));
            else
                pass.mRowsMatched = false;
            if (pass.mResultRow != nullptr)
                pass.mResultRow(pass.mResultParam, api, s);
        }
        return 0;
    }
    if (api.mColumnType(s, 0) == SQLITE_INTEGER)
        pass.mMatchedKeys->push_back(api.mColumnInt64(s, 0));
    if (pass.mResultRow != nullptr)
        pass.mResultRow(pass.mResultParam, api, s);
    return 0;
}

// The characteristics of the matched presets, by key. A characteristic already found needs
// no look at its preset: most links end there, and once every characteristic that can be
// listed is found the rest of the links change nothing.
int ReadCharacteristicLinkRow(void* param, const PlatformSqlite::SSqliteApi& api, sqlite3_stmt* s)
{
    auto& pass = *static_cast<SOnePass*>(param);
    sqlite3_value* characteristic = api.mColumnValue(s, 0);
    if (api.mValueType(characteristic) == SQLITE_NULL)
        return 0;
    const int64_t key = api.mValueInt64(characteristic);
    if (pass.mCharacteristics.Contains(key))
        return 0;
    sqlite3_value* preset = api.mColumnValue(s, 1);
    if (api.mValueType(preset) != SQLITE_INTEGER ||
        !std::binary_search(pass.mMatchedKeys->begin(), pass.mMatchedKeys->end(), api.mValueInt64(preset)))
        return 0;
    pass.mCharacteristics.Insert(key);
    if (std::binary_search(pass.mNamedKeys.begin(), pass.mNamedKeys.end(), key) &&
        ++pass.mNamedFound == pass.mNamedKeys.size())
        return Database::kReaderDone;
    return 0;
}

// A link of a matched preset: its characteristic is found. True once every characteristic
// that can be listed is.
bool FoundLink(SOnePass& pass, int64_t characteristic)
{
    if (pass.mCharacteristics.Contains(characteristic))
        return false;
    pass.mCharacteristics.Insert(characteristic);
    return std::binary_search(pass.mNamedKeys.begin(), pass.mNamedKeys.end(), characteristic) &&
           ++pass.mNamedFound == pass.mNamedKeys.size();
}

// The links (by preset key) of the matched presets (ascending): a few presets are looked up,
// many are met in one walk beside the links.
void MatchLinks(SOnePass& pass, const std::vector<std::pair<int64_t, int64_t>>& links)
{
    const std::vector<int64_t>& matched = *pass.mMatchedKeys;
    const auto byPreset = [](const std::pair<int64_t, int64_t>& link, int64_t key) { return link.first < key; };
    auto link = links.begin();
    constexpr size_t kWalkRatio = 16;
    if (matched.size() * kWalkRatio < links.size())
    {
        for (size_t k = 0; k < matched.size(); ++k)
        {
            if (k > 0 && matched[k] == matched[k - 1])
                continue;
            link = LeanRows::GallopTo(link, links.end(), matched[k], byPreset);
            for (; link != links.end() && link->first == matched[k]; ++link)
                if (FoundLink(pass, link->second))
                    return;
        }
        return;
    }
    auto key = matched.begin();
    for (; link != links.end(); ++link)
    {
        while (key != matched.end() && *key < link->first)
            ++key;
        if (key == matched.end())
            return;
        if (*key == link->first && FoundLink(pass, link->second))
            return;
    }
}

// The same through each matched kept row's first link: no search along the links.
void MatchRowLinks(SOnePass& pass, const std::vector<std::pair<int64_t, int64_t>>& links,
                   const std::vector<uint32_t>& starts, const std::vector<int64_t>& keys)
{
    const std::vector<uint32_t>& rows = *pass.mMatchedRows;
    for (size_t k = 0; k < rows.size(); ++k)
    {
        if (k > 0 && rows[k] == rows[k - 1])
            continue;
        const int64_t key = keys[k];
        for (size_t link = starts[rows[k]]; link < links.size() && links[link].first == key; ++link)
            if (FoundLink(pass, links[link].second))
                return;
    }
}

int ReadCharacteristicNameRow(void* param, const PlatformSqlite::SSqliteApi& api, sqlite3_stmt* s)
{
    auto& pass = *static_cast<SOnePass*>(param);
    if (api.mColumnType(s, 0) != SQLITE_INTEGER)
        return 0;
    const auto* name = reinterpret_cast<const char*>(api.mColumnText(s, 1));
    pass.mNamedCharacteristics.emplace_back(api.mColumnInt64(s, 0), name != nullptr
                                                                        ? std::optional<std::string>(name)
                                                                        : std::nullopt);
    return 0;
}

SSqlFragment ValueListFlag(const SSqlFragment& condition, int bit)
{
    const std::string value = std::to_string(bit);
    return condition.empty() ? SSqlFragment(" + " + value)
                             : " + CASE WHEN " + condition + " THEN " + value + " ELSE 0 END";
}

// Through the key list when the presets found are few: the links of every preset would be
// read for a handful of them. A key's lookup costs about as much as reading ten links in the
// table's order, so in a large library "few" grows with the links (their highest key, read
// from the end of the table's tree, stands for their count).
constexpr size_t kFewMatchedKeys = 2000;
constexpr size_t kLinksPerLookup = 10;

bool FewAmongLinks(Database& database, size_t matched)
{
    if (matched <= kFewMatchedKeys)
        return true;
    // 0 when it cannot be read: every link is read then, as for many presets.
    return database.ExecuteCount("SELECT MAX(key_id) FROM Preset_Characteristics") / kLinksPerLookup >= matched;
}
const std::string kCharacteristicLinks = "SELECT characteristic_key, preset_key FROM Preset_Characteristics";
// A characteristic is listed with its type.
const std::string kCharacteristicNames =
    "SELECT c.key_id, c.name FROM Characteristics c JOIN Characteristics_Types ct ON ct.key_id = c.type_key";
} // namespace

bool ResultQuery::CanListValuesInOnePass() const
{
    for (const SmartFilledController* controller :
         {static_cast<const SmartFilledController*>(&mCharacteristicsController),
          static_cast<const SmartFilledController*>(&mVariationsController),
          static_cast<const SmartFilledController*>(&mTypesController),
          static_cast<const SmartFilledController*>(&mSubtypesController),
          static_cast<const SmartFilledController*>(&mBanksController),
          static_cast<const SmartFilledController*>(&mDesignersController)})
        if (!controller->mCategory.restrictionColumn.empty())
            return false;
    return true;
}

int64_t ResultQuery::FixedValueListFlags(const SFilterConditions& v, const std::string& mainOnly)
{
    return v.mPack.empty() && v.mType.empty() && v.mVariation.empty() && v.mDesigner.empty() && mainOnly.empty()
               ? kEveryFlag
               : -1;
}

SSqlFragment ResultQuery::BuildValueListColumns(const SFilterConditions& v, const std::string& mainOnly,
                                                           bool withNames)
{
    return SSqlFragment(withNames ? ", t.key_id, t.name, st.key_id, st.name, v.key_id, v.name, p.key_id, p.name, "
                                    "sd.key_id, sd.name, 0"
                                  : ", 0") +
           ValueListFlag(v.mPack, kPackFlag) + ValueListFlag(v.mType, kTypeFlag) +
           ValueListFlag(v.mVariation, kVariationFlag) + ValueListFlag(v.mDesigner, kDesignerFlag) +
           ValueListFlag(SSqlFragment(mainOnly), kMainFlag);
}

bool ResultQuery::RunValueListPass(const SSqlFragment& query, int valueColumns, SResultRowsRead* rows,
                                               const SCategoryTables* tables, int64_t fixedFlags)
{
    SOnePass pass;
    pass.mFixedFlags = fixedFlags;
    mMatchedKeys.clear();
    pass.mMatchedKeys = &mMatchedKeys;
    mMatchedRows.clear();
    pass.mMatchedRows = &mMatchedRows;
    pass.mValueColumns = valueColumns;
    pass.mTables = tables;
    if (rows != nullptr)
    {
        pass.mResultRow = tables != nullptr ? &ReadLeanEntryRow : &ReadTypedEntryRow;
        pass.mResultParam = rows;
        rows->mRefs = &pass.mRefs;
        pass.mCache = rows->mCache;
    }
    Database& database = mModel.mDatabase;
    if (rows != nullptr && rows->mReplay != nullptr && pass.mCache != nullptr && database.GetApi() != nullptr)
    {
        // The statement's rows as recorded, among the found keys when a search gives them.
        const PlatformSqlite::SSqliteApi& api = *database.GetApi();
        const auto replay = [&](int64_t key, int64_t flags) {
            const LeanRows::SCachedRow* row = pass.mCache->Find(key);
            if (row == nullptr)
                return false;
            pass.mRefs = row->mRefs;
            pass.mRefs.mCachedRow = row;
            PassRow(pass, api, nullptr, flags);
            return true;
        };
        const std::vector<std::pair<int64_t, int64_t>>& recorded = *rows->mReplay;
        if (const std::vector<std::pair<int64_t, SSortValue>>* found = rows->mFound)
        {
            // Both in key order; the found keys are the fewer. The found rows lie scattered
            // among all the kept ones: each is asked of memory as it is met, and read once
            // they are all on their way rather than one wait after another.
            mReplayedRows.clear();
            auto at = recorded.begin();
            for (const auto& [key, rank] : *found)
            {
                at = LeanRows::GallopTo(at, recorded.end(), key, [](const std::pair<int64_t, int64_t>& row, int64_t k) {
                    return row.first < k;
                });
                if (at == recorded.end())
                    break;
                // A preset featured twice came twice.
                for (; at != recorded.end() && at->first == key; ++at)
                {
                    const LeanRows::SCachedRow* row = pass.mCache->Find(at->first);
                    if (row == nullptr)
                        return false;
#if defined(__GNUC__) || defined(__clang__)
                    __builtin_prefetch(row);
                    __builtin_prefetch(reinterpret_cast<const char*>(row) + 64);
#endif
                    mReplayedRows.push_back({row, at->second, &rank});
                }
            }
            for (const SReplayedRow& replayed : mReplayedRows)
            {
                rows->mColumnValue = replayed.mRank;
                pass.mRefs = replayed.mRow->mRefs;
                pass.mRefs.mCachedRow = replayed.mRow;
                PassRow(pass, api, nullptr, replayed.mFlags);
            }
            rows->mColumnValue = nullptr;
        }
        else
            for (const auto& [key, flags] : recorded)
                if (!replay(key, flags))
                    return false;
    }
    else
    {
        if (rows != nullptr)
            pass.mRecord = rows->mRecord;
        if (database.ExecuteStatement(query.mText, query.mValues, &ReadValueListRow, &pass) != 0 ||
            pass.mCacheMissed)
            return false;
    }
    if (mCharacteristicsController.mEnabled && !mMatchedKeys.empty())
    {
        // The presets' scan meets them in key order.
        if (!std::is_sorted(mMatchedKeys.begin(), mMatchedKeys.end()))
        {
            std::sort(mMatchedKeys.begin(), mMatchedKeys.end());
            // The kept rows lie in key order.
            std::sort(mMatchedRows.begin(), mMatchedRows.end());
        }
        if (database.ExecuteStatement(kCharacteristicNames, {}, &ReadCharacteristicNameRow, &pass) != 0)
            return false;
        for (const auto& [key, name] : pass.mNamedCharacteristics)
            pass.mNamedKeys.push_back(key);
        std::sort(pass.mNamedKeys.begin(), pass.mNamedKeys.end());
        pass.mNamedKeys.erase(std::unique(pass.mNamedKeys.begin(), pass.mNamedKeys.end()), pass.mNamedKeys.end());
        // Without a characteristic to list no link matters.
        bool read = pass.mNamedKeys.empty();
        // Rows of the cache: its links, read once with them, are looked up in memory.
        const std::vector<std::pair<int64_t, int64_t>>* links =
            !read && pass.mCache != nullptr ? mLeanRowCache.Links(database) : nullptr;
        if (links != nullptr)
        {
            const std::vector<uint32_t>& starts = mLeanRowCache.LinkStarts();
            if (pass.mRowsMatched && mMatchedRows.size() == mMatchedKeys.size() &&
                starts.size() == pass.mCache->Store()->mRows.size())
                MatchRowLinks(pass, *links, starts, mMatchedKeys);
            else
                MatchLinks(pass, *links);
            read = true;
        }
        if (!read && FewAmongLinks(database, mMatchedKeys.size()))
        {
            std::string keys = "[";
            for (const int64_t key : mMatchedKeys)
                keys += (keys.size() > 1 ? "," : "") + std::to_string(key);
            keys += "]";
            // A library without the JSON functions reads every link.
            read = database.ExecuteStatement(kCharacteristicLinks +
                                                 " WHERE preset_key IN (SELECT value FROM json_each(?))",
                                             {keys}, &ReadCharacteristicLinkRow, &pass) == 0;
        }
        if (!read && database.ExecuteStatement(kCharacteristicLinks, {}, &ReadCharacteristicLinkRow, &pass) != 0)
            return false;
        for (const auto& [key, name] : pass.mNamedCharacteristics)
            if (name && pass.mCharacteristics.Contains(key))
                pass.mCharacteristics.mNames.insert(*name);
    }

    const std::pair<SmartFilledController*, SSeenValues*> lists[] = {
        {&mCharacteristicsController, &pass.mCharacteristics},
        {&mVariationsController, &pass.mVariations},
        {&mTypesController, &pass.mTypes},
        {&mSubtypesController, &pass.mSubtypes},
        {&mBanksController, &pass.mBanks},
        {&mDesignersController, &pass.mDesigners},
    };
    for (const auto& [controller, seen] : lists)
    {
        if (!controller->mEnabled)
            continue;
        controller->mAvailableValues = std::move(seen->mNames);
        controller->UpdateComponent();
    }
    return true;
}

bool ResultQuery::RefreshValueListsInOnePass(const SFilterConditions& v, const std::string& joins,
                                                         const std::string& mainOnly)
{
    if (!CanListValuesInOnePass())
        return false;
    SSqlFragment common = v.mBase;
    AppendSqlCondition(common, v.mCharacteristic);
    AppendSqlCondition(common, v.mInstrument);
    AppendSqlCondition(common, v.mSearch);
    const SSqlFragment query =
        "SELECT pi.key_id" + BuildValueListColumns(v, mainOnly) + " FROM Preset_Id pi " + joins + common;
    return RunValueListPass(query, 1, nullptr, nullptr, FixedValueListFlags(v, mainOnly));
}
} // namespace JuceKelvoraLib
