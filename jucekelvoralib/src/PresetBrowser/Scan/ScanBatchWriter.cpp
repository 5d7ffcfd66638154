// One batch of the library scan, inside the caller's transaction. The lookup keys are read
// once per batch; a new preset's row, with the key SQLite would give it, and the links of
// the batch's presets go in kept statements of many rows at the batch's end, in the order
// the single preset's writers would give them. A row that may have rows hanging on it already
// (a changed file, a path stored meanwhile by another connection, a freed key whose links
// were left behind) goes through the upsert and those writers instead, as does a preset
// whose lookup rows are not all there.

#include "jucekelvoralib/src/PresetBrowser/Scan/LibraryScanner.h"

#include "jucekelvoralib/src/PresetBrowser/Database/DatabaseLog.h"
#include "jucekelvoralib/src/PresetBrowser/Database/PresetUpsertSql.h"
#include "jucekelvoralib/src/PresetBrowser/Database/SqlValueGroups.h"
#include "jucekelvoralib/src/PresetBrowser/Scan/VariationRows.h"

#include "jucekelvoralib/src/Preset/Records/PresetLogText.h"

#include "basictools/Assert.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <unordered_set>

namespace JuceKelvoraLib
{
namespace
{
using NameKeys = std::map<std::string, int64_t>;
// The link rows of one kept statement: preparing a statement of many rows costs about as
// much as running it, so the batches share a few texts instead of one of their own each.
constexpr size_t kKeptRowGroups = 64;
using PairKeys = std::map<std::pair<std::string, std::string>, int64_t>;

int64_t ToKey(const std::optional<std::string>& text)
{
    return text ? std::atoll(text->c_str()) : 0;
}

template <typename Map, typename Key>
int64_t Find(const Map& map, const Key& key)
{
    const auto found = map.find(key);
    return found == map.end() ? 0 : found->second;
}

// The distinct names of a list in name order, as a lookup through the names' index answers
// them; pointers into the list.
void SortedNames(const std::vector<std::string>& listed, std::vector<const std::string*>& names)
{
    names.clear();
    for (const std::string& name : listed)
        names.push_back(&name);
    std::sort(names.begin(), names.end(), [](const std::string* a, const std::string* b) { return *a < *b; });
    names.erase(std::unique(names.begin(), names.end(), [](const std::string* a, const std::string* b) { return *a == *b; }),
                names.end());
}

// name -> key of a lookup table, read as "key_id, name".
void ReadNames(Database& database, const char* sql, NameKeys& keys)
{
    keys.clear();
    Database::Rows rows;
    database.ExecuteRows(sql, {}, rows);
    for (const auto& row : rows)
        if (row.size() == 2 && row[0] && row[1])
            keys.emplace(*row[1], ToKey(row[0]));
}

// (name, second column as text) -> key, read as "key_id, name, column". Texts compare with a
// bound value of an integer column as SQLite compares them: the column holds an integer as
// its decimal text, and a text that is no number as that text.
void ReadPairs(Database& database, const char* sql, PairKeys& keys)
{
    keys.clear();
    Database::Rows rows;
    database.ExecuteRows(sql, {}, rows);
    for (const auto& row : rows)
        if (row.size() == 3 && row[0] && row[1] && row[2])
            keys.emplace(std::make_pair(*row[1], *row[2]), ToKey(row[0]));
}

// The stored lookup rows, as the lookups of the single preset's writers would find them.
struct SBatchKeys
{
    PairKeys mPacks;
    NameKeys mSoundDesigners;
    NameKeys mLegacyTypes;
    NameKeys mTypes;
    PairKeys mSubtypes;
    NameKeys mCharacteristicTypes;
    // Characteristic names are unique over every type: name -> key and type key.
    std::map<std::string, std::pair<int64_t, std::optional<std::string>>> mCharacteristics;
    NameKeys mTags;
    std::optional<VariationSnapshot> mVariations;
    bool mStale = true;

    void ReadCharacteristics(Database& database)
    {
        ReadNames(database, "SELECT key_id, name FROM Characteristics_Types", mCharacteristicTypes);
        mCharacteristics.clear();
        Database::Rows rows;
        database.ExecuteRows("SELECT key_id, name, type_key FROM Characteristics", {}, rows);
        for (const auto& row : rows)
            if (row.size() == 3 && row[0] && row[1])
                mCharacteristics.emplace(*row[1], std::make_pair(ToKey(row[0]), row[2]));
    }
    void ReadTags(Database& database) { ReadNames(database, "SELECT key_id, name FROM Tags", mTags); }
    void Read(Database& database)
    {
        ReadPairs(database, "SELECT key_id, name, factory FROM Packs", mPacks);
        ReadNames(database, "SELECT key_id, name FROM Sound_Designers", mSoundDesigners);
        ReadNames(database, "SELECT key_id, name FROM Types", mLegacyTypes);
        ReadNames(database, "SELECT key_id, name FROM Types_V2", mTypes);
        ReadPairs(database, "SELECT key_id, name, type_key FROM Subtypes_V2", mSubtypes);
        ReadCharacteristics(database);
        ReadTags(database);
        mVariations.emplace(database);
        mStale = false;
    }

    // False when a lookup row is missing that the writers would add.
    bool FindRowKeys(const PresetDataId& id, SPresetKeys& keys) const
    {
        keys.mPack = Find(mPacks, std::make_pair(id.mPack, std::string(id.mFactory ? "1" : "0")));
        keys.mSoundDesigner = Find(mSoundDesigners, id.mSoundDesigner);
        keys.mLegacyType = Find(mLegacyTypes, id.mLegacyType);
        keys.mType = Find(mTypes, id.mType);
        keys.mSubtype = Find(mSubtypes, std::make_pair(id.mSubtype, std::to_string(keys.mType)));
        return keys.mPack != 0 && (keys.mSoundDesigner != 0 || id.mSoundDesigner.empty()) &&
               (keys.mLegacyType != 0 || id.mLegacyType.empty()) && (keys.mType != 0 || id.mType.empty()) &&
               (keys.mSubtype != 0 || id.mType.empty());
    }

    // True when one of the preset's characteristics or their types is not stored yet.
    bool LacksCharacteristics(const PresetDataId& id) const
    {
        for (const auto& [type, names] : id.mCharacteristics)
        {
            if (names.empty())
                continue;
            if (type.empty() || mCharacteristicTypes.count(type) == 0)
                return true;
            for (const std::string& name : names)
                if (mCharacteristics.count(name) == 0)
                    return true;
        }
        return false;
    }

    bool LacksTags(const PresetDataId& id) const
    {
        for (const std::string& tag : id.mTags)
            if (mTags.count(tag) == 0)
                return true;
        return false;
    }
};

// The keys a batch starts from: the highest preset key any row refers to (a new row gets a
// higher one) and the highest key of Preset_Id (SQLite gives a new row the next). The largest
// key for either when the answer is no number (every preset then goes through the upsert and
// the single writers).
struct SBatchStart
{
    int64_t mHighestReferenced = std::numeric_limits<int64_t>::max();
    int64_t mHighestPreset = std::numeric_limits<int64_t>::max();
};

bool ParseKey(const std::optional<std::string>& text, int64_t& key)
{
    if (!text || text->empty())
        return false;
    char* end = nullptr;
    const long long value = std::strtoll(text->c_str(), &end, 10);
    if (*end != '\0')
        return false;
    key = value;
    return true;
}

SBatchStart ReadBatchStart(Database& database)
{
    SBatchStart start;
    Database::Rows rows;
    database.ExecuteRows("SELECT max(COALESCE((SELECT max(key_id) FROM Preset_Id), 0), "
                         "COALESCE((SELECT max(preset_key) FROM Preset_Tags), 0), "
                         "COALESCE((SELECT max(preset_key) FROM Preset_Characteristics), 0), "
                         "COALESCE((SELECT max(preset_key) FROM Preset_Metadata), 0)), "
                         "COALESCE((SELECT max(key_id) FROM Preset_Id), 0)",
                         {}, rows);
    if (rows.size() == 1 && rows.front().size() == 2)
    {
        int64_t referenced = 0;
        int64_t preset = 0;
        if (ParseKey(rows.front()[0], referenced) && ParseKey(rows.front()[1], preset))
            start = {referenced, preset};
    }
    return start;
}

// After a write of the upsert or the single writers: the highest key of Preset_Id again.
int64_t ReadHighestPresetRowKey(Database& database)
{
    Database::Rows rows;
    database.ExecuteRows("SELECT COALESCE((SELECT max(key_id) FROM Preset_Id), 0)", {}, rows);
    int64_t key = 0;
    if (rows.size() == 1 && rows.front().size() == 1 && ParseKey(rows.front()[0], key))
        return key;
    return std::numeric_limits<int64_t>::max();
}

// The paths among these that have a row already (written by another connection since the
// scan read the stored rows, or twice in the walk).
std::unordered_set<std::string> ReadStoredPaths(Database& database, const ScanEntry* entries, size_t count)
{
    SqlValues paths;
    for (size_t i = 0; i < count; ++i)
        if (!entries[i].mStored)
            paths.emplace_back(entries[i].mText);
    std::unordered_set<std::string> stored;
    if (paths.empty())
        return stored;
    Database::Rows rows;
    const size_t limit = static_cast<size_t>(std::max(1, database.GetBoundValueLimit()));
    for (size_t first = 0; first < paths.size(); first += limit)
    {
        const size_t slice = std::min(limit, paths.size() - first);
        SqlValues values(paths.begin() + static_cast<std::ptrdiff_t>(first),
                         paths.begin() + static_cast<std::ptrdiff_t>(first + slice));
        rows.clear();
        database.ExecuteRows("SELECT file_path FROM Preset_Id WHERE file_path IN (" + Placeholders(slice) + ")",
                             values, rows);
        for (const auto& row : rows)
            if (row.size() == 1 && row[0])
                stored.insert(*row[0]);
    }
    return stored;
}

const std::string& UpsertPresetReturningKey()
{
    static const std::string sql = kPresetUpsertSql + " RETURNING key_id";
    return sql;
}

// A new preset's row with its key given, the upsert's columns in the upsert's order: the key
// is the one SQLite would give it, the highest stored plus one.
const char* const kInsertPresetsHead =
    "INSERT INTO Preset_Id (key_id, name, type, type_v2, subtype_v2, instrument_key, sound_designer, pack, "
    "instrument_variation_key_id, file_path, time_last_save, comment, mode, instrument_key_part1, "
    "instrument_key_part2, instrument_variation_part1_key_id, instrument_variation_part2_key_id, favorite, "
    "hide_in_browser) VALUES ";
constexpr size_t kPresetColumns = 19;
} // namespace

void LibraryScanner::WriteScanBatch(Database& database, const ScanEntry* entries, size_t count,
                                    bool hideInBrowser, std::vector<int64_t>& keysWritten)
{
    SBatchKeys keys;
    const SBatchStart start = ReadBatchStart(database);
    const int64_t highest = start.mHighestReferenced;
    // The key SQLite would give the next new row; 0 when it is to be read again (after a write
    // of the upsert or the single writers, with nothing pending).
    int64_t nextKey = start.mHighestPreset == std::numeric_limits<int64_t>::max() ? 0 : start.mHighestPreset + 1;
    // Nothing committed by another connection since the scan read the stored rows: its new
    // paths have no row.
    std::unordered_set<std::string> storedPaths;
    if (!mStoredRowsVersion || ReadDataVersion(database) != mStoredRowsVersion)
        storedPaths = ReadStoredPaths(database, entries, count);
    // The new paths written so far: the scan's (the stored ones it read do not hold them), or
    // this batch's when the stored paths are looked up for each batch.
    std::unordered_set<std::string> batchPaths;
    std::unordered_set<std::string>& newPaths = mStoredRowsVersion ? mScanNewPaths : batchPaths;
    std::unordered_set<int64_t> written;
    // The new rows and their links, written at the next flush in this order: the links' own
    // keys follow the order of their presets, as the single writers give them.
    SqlValues presets;
    SqlValues metadata;
    SqlValues characteristicLinks;
    SqlValues tagLinks;
    // Reserved whole: a batch's values would otherwise be moved a dozen times as they grow.
    {
        size_t metadataRows = 0;
        size_t characteristicRows = 0;
        size_t tagRows = 0;
        for (size_t i = 0; i < count; ++i)
        {
            metadataRows += entries[i].mId.mMetadata.size();
            for (const auto& [type, listed] : entries[i].mId.mCharacteristics)
                characteristicRows += listed.size();
            tagRows += entries[i].mId.mTags.size();
        }
        presets.reserve(count * kPresetColumns);
        metadata.reserve(metadataRows * 3);
        characteristicLinks.reserve(characteristicRows * 2);
        tagLinks.reserve(tagRows * 2);
    }
    std::vector<const std::string*> names;
    std::vector<int64_t> found;
    std::vector<int64_t> tagKeys;
    const auto flush = [&] {
        const int result =
            ExecuteRowGroups(database, kInsertPresetsHead, kPresetColumns, presets, kKeptRowGroups);
        // Links to rows that are not there would hang on the next presets given those keys.
        if (result == 0)
        {
            ExecuteRowGroups(database, "INSERT OR REPLACE INTO Preset_Metadata (preset_key, name, value) VALUES ", 3,
                             metadata, kKeptRowGroups);
            ExecuteRowGroups(database,
                             "INSERT OR IGNORE INTO Preset_Characteristics (preset_key, characteristic_key) VALUES ", 2,
                             characteristicLinks, kKeptRowGroups);
            ExecuteRowGroups(database, "INSERT OR IGNORE INTO Preset_Tags (preset_key, tag_key) VALUES ", 2, tagLinks,
                             kKeptRowGroups);
        }
        else
            LogDatabase(CLog::kError, "Library scan: ", presets.size() / kPresetColumns,
                        " new presets could not be written (", result, "); they are scanned again at the next start");
        presets.clear();
        metadata.clear();
        characteristicLinks.clear();
        tagLinks.clear();
    };
    // Before a write that gives keys of its own.
    const auto flushForSingleWrite = [&] {
        flush();
        nextKey = 0;
    };
    const auto variationKey = [&](int32_t index, uint32_t instrument) -> int64_t {
        int32_t settled = index;
        std::string name;
        if (!VariationName(settled, instrument, name))
            return 1;
        if (const std::optional<SVariationRow> row = keys.mVariations->Find(settled, instrument))
            return row->mKey;
        return GetVariationKey(database, index, instrument, false);
    };

    for (size_t i = 0; i < count; ++i)
    {
        if (mStopRequested || mBatchRefused)
            break;
        // A write of this process waits for the lock: the rest goes into the next batch,
        // which begins once that write is done.
        if (i != 0 && Database::CountWaitingWriters() > 0)
        {
            mBatchEntriesTaken = i;
            break;
        }
        // A waiting write finds little left to flush before the commit.
        if (presets.size() >= kKeptRowGroups * kPresetColumns)
            flush();
        const ScanEntry& entry = entries[i];
        const PresetDataId& id = entry.mId;
        if (entry.mStored && !entry.mRead)
        {
            // A changed file that does not read keeps its row, its key and what hangs on it,
            // hidden until it reads: its stored time stays, so every scan reads it again.
            database.executeValues("UPDATE Preset_Id SET hide_in_browser = 1 WHERE key_id = ?",
                                   {static_cast<int64_t>(std::atoll(entry.mText.c_str()))}, nullptr, nullptr);
            LogDatabase(CLog::kWarning, "Library scan: preset ", entry.mText,
                        " does not read; its row is kept, hidden until it reads");
            continue;
        }
        if (entry.mStored)
        {
            flushForSingleWrite();
            updatePresetFromFile(database, id, entry.mText, entry.mTime, hideInBrowser);
            keysWritten.push_back(std::atoll(entry.mText.c_str()));
            keys.mStale = true;
            continue;
        }
        try
        {
            if (keys.mStale)
                keys.Read(database);
            SPresetKeys rowKeys;
            if (keys.FindRowKeys(id, rowKeys))
            {
                rowKeys.mVariation = variationKey(id.mVariationIndex, static_cast<uint32_t>(id.mInstrumentIndex));
                rowKeys.mPart1Variation = variationKey(id.mInstrumentPart1VariationIdx, id.mInstrumentPart1);
                rowKeys.mPart2Variation = variationKey(id.mInstrumentPart2VariationIdx, id.mInstrumentPart2);
            }
            else
            {
                mRowWriter.ReadRowKeys(database, id, true, rowKeys);
                keys.mStale = true;
            }
            const std::string& path = entry.mText;
            uint64_t time = static_cast<uint64_t>(entry.mTime);
            if (time == 0)
            {
                const int64_t modified = GetModificationTime(path);
                time = static_cast<uint64_t>(modified == -1 ? Now() : modified);
            }
            // The upsert's values, in its order.
            const auto appendRow = [&](SqlValues& values) {
                values.emplace_back(id.mName);
                values.emplace_back(rowKeys.mLegacyType);
                values.emplace_back(rowKeys.mType);
                values.emplace_back(rowKeys.mSubtype);
                values.emplace_back(static_cast<int64_t>(static_cast<uint32_t>(id.mInstrumentIndex)));
                values.emplace_back(rowKeys.mSoundDesigner);
                values.emplace_back(rowKeys.mPack);
                values.emplace_back(rowKeys.mVariation);
                values.emplace_back(path);
                values.emplace_back(std::to_string(time));
                values.emplace_back(id.mComment);
                values.emplace_back(std::to_string(id.mMode));
                values.emplace_back(static_cast<int64_t>(id.mInstrumentPart1));
                values.emplace_back(static_cast<int64_t>(id.mInstrumentPart2));
                values.emplace_back(rowKeys.mPart1Variation);
                values.emplace_back(rowKeys.mPart2Variation);
                values.emplace_back(static_cast<int64_t>(id.mFavorite ? 1 : 0));
                values.emplace_back(static_cast<int64_t>(hideInBrowser ? 1 : 0));
            };

            if (nextKey == 0 && presets.empty())
            {
                const int64_t stored = ReadHighestPresetRowKey(database);
                nextKey = stored == std::numeric_limits<int64_t>::max() ? 0 : stored + 1;
            }
            // A key as the single writer holds it (32 bits).
            int64_t key = 0;
            // A new path, a key no row refers to yet and all lookup keys known: the row waits
            // for the batch's next flush, with the key SQLite would give it.
            if (!keys.mStale && nextKey > highest && nextKey <= std::numeric_limits<int32_t>::max() &&
                storedPaths.count(path) == 0 && newPaths.insert(path).second)
            {
                key = nextKey++;
                presets.emplace_back(key);
                appendRow(presets);
                written.insert(key);
                keysWritten.push_back(key);
            }
            else
            {
                flushForSingleWrite();
                SqlValues row;
                row.reserve(kPresetColumns - 1);
                appendRow(row);
                Database::Rows rows;
                database.ExecuteRows(UpsertPresetReturningKey(), row, rows);
                if (!rows.empty() && !rows.front().empty())
                    key = static_cast<int32_t>(ToKey(rows.front().front()));
                else
                {
                    std::string text;
                    database.ExecuteText("SELECT key_id FROM Preset_Id WHERE file_path = ?", &text, {path});
                    key = static_cast<int32_t>(std::atoll(text.c_str()));
                }
                keysWritten.push_back(key);
                if (key <= highest || !written.insert(key).second || keys.mStale)
                {
                    const std::string keyText = std::to_string(key);
                    LinkPresetToMetadata(database, keyText, id.mMetadata);
                    mRowWriter.LinkPresetLookups(database, id, keyText);
                    keys.mStale = true;
                    continue;
                }
            }

            for (const auto& [name, value] : id.mMetadata)
            {
                metadata.emplace_back(key);
                metadata.emplace_back(name);
                metadata.emplace_back(value);
            }

            if (keys.LacksCharacteristics(id))
            {
                InsertCharacteristicsTypes(database, id.mCharacteristics);
                keys.ReadCharacteristics(database);
            }
            for (const auto& [type, listed] : id.mCharacteristics)
            {
                if (listed.empty())
                    continue;
                SortedNames(listed, names);
                const auto typeFound = type.empty() ? keys.mCharacteristicTypes.end() : keys.mCharacteristicTypes.find(type);
                const std::string typeKey =
                    typeFound == keys.mCharacteristicTypes.end() ? std::string() : std::to_string(typeFound->second);
                found.clear();
                for (const std::string* name : names)
                {
                    const auto characteristic = keys.mCharacteristics.find(*name);
                    if (characteristic != keys.mCharacteristics.end() && characteristic->second.second &&
                        *characteristic->second.second == typeKey)
                        found.push_back(characteristic->second.first);
                }
                if (found.size() != names.size())
                {
                    SoftAssert("database", found.size() == names.size(),
                               "linkPresetToCharacteristics: Some characteristics are missing in the database");
                    break;
                }
                for (const int64_t characteristicKey : found)
                {
                    characteristicLinks.emplace_back(key);
                    characteristicLinks.emplace_back(characteristicKey);
                }
            }

            if (id.mTags.empty())
                continue;
            if (keys.LacksTags(id))
            {
                InsertTags(database, id.mTags);
                keys.ReadTags(database);
            }
            SortedNames(id.mTags, names);
            tagKeys.clear();
            for (const std::string* tag : names)
                if (const auto found = keys.mTags.find(*tag); found != keys.mTags.end())
                    tagKeys.push_back(found->second);
            if (tagKeys.size() != names.size())
            {
                SoftAssert("database", tagKeys.size() == names.size(),
                           "LinkPresetToTags: some tags are missing in the database");
                continue;
            }
            for (const int64_t tagKey : tagKeys)
            {
                tagLinks.emplace_back(key);
                tagLinks.emplace_back(tagKey);
            }
        }
        catch (const std::exception&)
        {
            LogDatabase(CLog::kError, "Error on addPresetFromFile ", ToLogString(id));
        }
    }
    flush();
}
} // namespace JuceKelvoraLib
