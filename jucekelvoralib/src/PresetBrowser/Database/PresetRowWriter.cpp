// One preset's rows: its Preset_Id row, the lookup rows it points to and its links to tags,
// characteristics and metadata. Every value is bound; paths arrive canonical.

#include "jucekelvoralib/src/PresetBrowser/Database/PresetRowWriter.h"


#include "jucekelvoralib/src/PresetBrowser/Database/DatabaseLog.h"
#include "jucekelvoralib/src/PresetBrowser/Database/PresetUpsertSql.h"
#include "jucekelvoralib/src/PresetBrowser/Database/SqlValueGroups.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Records/PresetLogText.h"

#include "basictools/Assert.h"

#include <cstdlib>
#include <optional>
#include <set>

namespace JuceKelvoraLib
{
namespace
{
// Returns 0 when the query gives no text, since atoll reads an empty string as 0. The callers take
// 0 as "no such row".
int64_t LookUpKey(Database& database, const std::string& sql, const SqlValues& values)
{
    std::string text;
    database.ExecuteText(sql, &text, values);
    return std::atoll(text.c_str());
}

// Time 0 asks for the file's own; a file without status gets the current time.
uint64_t SettleTime(uint64_t time, const std::string& path, int64_t now)
{
    if (time != 0)
        return time;
    const int64_t modified = GetModificationTime(path);
    // Only -1 falls back to the current time; a file dated exactly 1970 keeps its 0.
    return static_cast<uint64_t>(modified == -1 ? now : modified);
}

// False when the writer asked for its own transaction and it could not begin: the writer
// then runs none of its statements.
bool Open(std::optional<Database::Transaction>& transaction, Database& database, bool own, const char* writer)
{
    // Without an own transaction the optional stays empty and the statements run in whatever
    // transaction the caller has open.
    if (!own)
        return true;
    // Constructed inside the caller's optional, so it lives until the writer returns and not just
    // until this function does.
    transaction.emplace(database);
    if (transaction->IsOpen())
        return true;
    LogDatabase(CLog::kError, writer, ": the transaction could not begin (", transaction->GetBeginResult(),
                "), nothing written");
    return false;
}

// True when there was no own transaction or it committed.
bool CommitOwn(std::optional<Database::Transaction>& transaction)
{
    return !transaction || transaction->Commit() == 0;
}

// Each text becomes one bound value, in the same order.
SqlValues ToValues(const std::vector<std::string>& texts)
{
    return SqlValues(texts.begin(), texts.end());
}

// Keeps the first occurrence of each text, in order. The link methods compare the number of keys
// found with the number of names asked for: "Warm" listed twice matches one row, and 1 against 2
// would look like a missing tag.
std::vector<std::string> Distinct(const std::vector<std::string>& texts)
{
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (const std::string& text : texts)
        if (seen.insert(text).second)
            out.push_back(text);
    return out;
}
} // namespace

// Looks up the keys by name, and with addMissing creates the rows that were not found. Without it
// a missing row simply leaves its key at 0.
void PresetRowWriter::ReadRowKeys(Database& database, const PresetDataId& id, bool addMissing,
                                  SPresetKeys& keys)
{
    keys.mPack = LookUpKey(database, "SELECT key_id FROM Packs WHERE name = ? AND factory = ?",
                           {id.mPack, static_cast<int64_t>(id.mFactory ? 1 : 0)});
    keys.mSoundDesigner = LookUpKey(database, "SELECT key_id FROM Sound_Designers WHERE name = ?", {id.mSoundDesigner});
    keys.mLegacyType = LookUpKey(database, "SELECT key_id FROM Types WHERE name = ?", {id.mLegacyType});
    keys.mType = LookUpKey(database, "SELECT key_id FROM Types_V2 WHERE name = ?", {id.mType});
    // Needs the type key read just before, because a subtype name is unique only within its type.
    keys.mSubtype =
        LookUpKey(database, "SELECT key_id FROM Subtypes_V2 WHERE name = ? AND type_key = ?", {id.mSubtype, keys.mType});
    if (addMissing)
    {
        // The scan registered these rows before the batch; another instance's orphan
        // cleaning may have removed them since, and a key 0 would hide the preset.
        if (keys.mPack == 0)
            keys.mPack = GetOrAddPackKey(database, id.mPack, id.mFactory);
        // An empty designer name still ends up as key 0, as the helper adds no row for it.
        if (keys.mSoundDesigner == 0)
            keys.mSoundDesigner = GetOrAddSoundDesignerKey(database, id.mSoundDesigner);
        if (keys.mLegacyType == 0 && !id.mLegacyType.empty())
        {
            // If another connection has added the name in the meantime, the insert is ignored and
            // the lookup below finds that row.
            database.executeValues("INSERT OR IGNORE INTO Types (name) VALUES (?)", {id.mLegacyType}, nullptr, nullptr);
            keys.mLegacyType = LookUpKey(database, "SELECT key_id FROM Types WHERE name = ?", {id.mLegacyType});
        }
        // Must come before the subtype: GetOrAddSubtypeKey asks for the type's key by name, so the
        // type row has to exist by then.
        if (keys.mType == 0)
            keys.mType = GetOrAddTypeKey(database, id.mType);
        if (keys.mSubtype == 0)
            keys.mSubtype = GetOrAddSubtypeKey(database, id.mSubtype, id.mType);
    }
    // Each variation is looked up together with its own instrument: main, part 1, part 2.
    // addMissing has no effect on these three.
    keys.mVariation =
        mHooks.GetVariationKey(database, id.mVariationIndex, static_cast<uint32_t>(id.mInstrumentIndex), false);
    keys.mPart1Variation =
        mHooks.GetVariationKey(database, id.mInstrumentPart1VariationIdx, id.mInstrumentPart1, false);
    keys.mPart2Variation =
        mHooks.GetVariationKey(database, id.mInstrumentPart2VariationIdx, id.mInstrumentPart2, false);
}

// Writes the row first and its links second, as the links carry the row's key. The path is stored
// as given, so it must already be canonical; AddOrUpdatePresetRow converts its path itself.
// Returns the row's key, or kAddFailed.
uint32_t PresetRowWriter::addPresetFromFile(Database& database, const PresetDataId& id,
                                            const std::string& path, uint64_t time, bool ownTransaction,
                                            bool hideInBrowser)
{
    // Declared outside the try block, so it still exists while the handler logs the error.
    std::optional<Database::Transaction> transaction;
    if (!Open(transaction, database, ownTransaction, "addPresetFromFile"))
        return kAddFailed;
    try
    {
        SPresetRowValues row;
        row.mId = &id;
        row.mPath = path;
        row.mTime = SettleTime(time, path, mHooks.Now());
        row.mHideInBrowser = hideInBrowser;
        ReadRowKeys(database, id, true, row.mKeys);
        const int32_t key = InsertPresetRow(database, row);
        const std::string keyText = std::to_string(key);
        LinkPresetLookups(database, id, keyText);
        if (!CommitOwn(transaction))
            return kAddFailed;
        return static_cast<uint32_t>(key);
    }
    catch (const std::exception&)
    {
        // The own transaction is left uncommitted on this path. Without one, the statements that
        // already ran stay in the caller's transaction, and the caller decides on them when it
        // sees kAddFailed.
        LogDatabase(CLog::kError, "Error on addPresetFromFile ", ToLogString(id));
        return kAddFailed;
    }
}

// Finds the row by its canonical path and either inserts or updates it, then renews its links.
// Instruments and lookup rows are written before the preset row, which stores their keys.
uint32_t PresetRowWriter::AddOrUpdatePresetRow(Database& database, const PresetDataId& id,
                                               const std::string& givenPath, uint64_t time,
                                               bool ownTransaction, const std::function<int()>& beforeCommit)
{
    // Stored paths are canonical: a path through a link finds the same row.
    const std::string path = GetCanonicalPath(givenPath);
    std::optional<Database::Transaction> transaction;
    if (!Open(transaction, database, ownTransaction, "AddOrUpdatePresetRow"))
        return kAddFailed;
    // Takes the canonical path, the same one the row is searched by and stored under.
    const uint64_t settled = SettleTime(time, path, mHooks.Now());
    // Preset_Id refers to Instruments, so the instrument rows come first. An unused part has index
    // 0, which AddInstrument skips.
    AddInstrument(database, static_cast<uint32_t>(id.mInstrumentIndex));
    AddInstrument(database, id.mInstrumentPart1);
    AddInstrument(database, id.mInstrumentPart2);

    SPresetKeys keys;
    // GetOrAddPackKey would store an empty name as a pack of its own; a preset without a pack gets
    // key 0 here instead.
    keys.mPack = id.mPack.empty() ? 0 : GetOrAddPackKey(database, id.mPack, id.mFactory);
    keys.mSoundDesigner = GetOrAddSoundDesignerKey(database, id.mSoundDesigner);
    // The type goes before the subtype, whose helper looks the type up by name.
    keys.mType = GetOrAddTypeKey(database, id.mType);
    keys.mSubtype = GetOrAddSubtypeKey(database, id.mSubtype, id.mType);
    keys.mVariation =
        mHooks.GetVariationKey(database, id.mVariationIndex, static_cast<uint32_t>(id.mInstrumentIndex), false);
    keys.mPart1Variation =
        mHooks.GetVariationKey(database, id.mInstrumentPart1VariationIdx, id.mInstrumentPart1, false);
    keys.mPart2Variation =
        mHooks.GetVariationKey(database, id.mInstrumentPart2VariationIdx, id.mInstrumentPart2, false);

    Database::Rows rows;
    // file_path is unique, so at most one row comes back. Its hide flag is read along with the key
    // because the update rewrites that column and has to put the stored value back.
    database.ExecuteRows("SELECT key_id, hide_in_browser FROM Preset_Id WHERE file_path = ?", {path}, rows);
    int32_t key = 0;
    // A null key or an unexpected column count is treated like no row at all, which also makes the
    // reads in the else branch valid.
    if (rows.empty() || rows.back().size() != 2 || !rows.back()[0])
    {
        SPresetRowValues row;
        row.mId = &id;
        row.mKeys = keys;
        row.mPath = path;
        row.mTime = settled;
        // Only a new row takes its hidden state from the identity; an existing one keeps what is
        // stored.
        row.mHideInBrowser = id.mPlaylistPreset != 0;
        key = InsertPresetRow(database, row);
    }
    else
    {
        key = std::atoi(rows.back()[0]->c_str());
        // Everything but a stored "0" counts as hidden: "1" gives true, and so does a null flag.
        SPresetRowUpdate update = MakeRowUpdate(std::to_string(key), id, keys, settled,
                                                !rows.back()[1] || *rows.back()[1] != "0");
        // MakeRowUpdate leaves name and path empty, which would keep the stored ones. They are set
        // here so that a renamed preset gets its new name.
        update.mName = id.mName;
        update.mPath = path;
        UpdatePresetRow(database, update);
    }
    const std::string keyText = std::to_string(key);
    LinkPresetLookups(database, id, keyText);
    // beforeCommit runs after all the row's statements, so it can still stop them: a result other
    // than 0 skips the commit and reports failure. It is called without an own transaction too.
    if ((beforeCommit && beforeCommit() != 0) || !CommitOwn(transaction))
        return kAddFailed;
    return static_cast<uint32_t>(key);
}

// Registers the names before linking them, since both link methods give up when a name has no row
// yet. They are passed false because the transaction, if there is one, belongs to the method
// calling this.
void PresetRowWriter::LinkPresetLookups(Database& database, const PresetDataId& id, const std::string& key)
{
    mHooks.InsertCharacteristicsTypes(database, id.mCharacteristics);
    linkPresetToCharacteristics(database, id.mCharacteristics, key, false);
    InsertTags(database, id.mTags);
    LinkPresetToTags(database, id.mTags, key, false);
}

int32_t PresetRowWriter::InsertPresetRow(Database& database, const SPresetRowValues& row)
{
    // row.mId is dereferenced unchecked, so it must be set.
    const PresetDataId& id = *row.mId;
    // The 18 values are matched to the placeholders of kPresetUpsertSql purely by position; a
    // column added there needs its value at the same place here.
    database.executeValues(
        kPresetUpsertSql,
        {id.mName, row.mKeys.mLegacyType, row.mKeys.mType, row.mKeys.mSubtype,
         static_cast<int64_t>(static_cast<uint32_t>(id.mInstrumentIndex)), row.mKeys.mSoundDesigner, row.mKeys.mPack,
         row.mKeys.mVariation, row.mPath, std::to_string(row.mTime), id.mComment, std::to_string(id.mMode),
         static_cast<int64_t>(id.mInstrumentPart1), static_cast<int64_t>(id.mInstrumentPart2),
         row.mKeys.mPart1Variation, row.mKeys.mPart2Variation, static_cast<int64_t>(id.mFavorite ? 1 : 0),
         static_cast<int64_t>(row.mHideInBrowser ? 1 : 0)},
        nullptr, nullptr);
    // Reads the key back through the unique path, which works whether the statement added the row
    // or changed an existing one.
    const int32_t key =
        static_cast<int32_t>(LookUpKey(database, "SELECT key_id FROM Preset_Id WHERE file_path = ?", {row.mPath}));
    // Metadata is written here; tags and characteristics are left to LinkPresetLookups.
    LinkPresetToMetadata(database, std::to_string(key), id.mMetadata);
    return key;
}

// Builds the SET list from the columns that have something to write, then runs it as a single
// UPDATE. SQL text and values grow side by side, so each placeholder must be added in the same
// order as its value. A type key of "3" as the only optional text adds ", type_v2 = ?" and one
// value.
int PresetRowWriter::UpdatePresetRow(Database& database, const SPresetRowUpdate& update)
{
    // The save time is always written, so every later column can start with a comma.
    std::string sql = "UPDATE Preset_Id SET time_last_save = ?";
    SqlValues values{std::to_string(update.mTime)};
    // Only the column name enters the SQL, and it comes from the literals below; the text itself
    // is bound. An empty text adds neither a placeholder nor a value.
    const auto add = [&](const char* column, const std::string& text) {
        if (text.empty())
            return;
        sql += std::string(", ") + column + " = ?";
        values.emplace_back(text);
    };
    add("sound_designer", update.mSoundDesignerKey);
    if (update.mWriteFavorite)
    {
        sql += ", favorite = ?";
        values.emplace_back(static_cast<int64_t>(update.mFavorite ? 1 : 0));
    }
    // The comment has a flag of its own because an empty comment is a valid value: with the flag
    // set, an empty text clears the stored comment.
    if (update.mWriteComment)
    {
        sql += ", comment = ?";
        values.emplace_back(update.mComment);
    }
    add("type_v2", update.mTypeKey);
    add("subtype_v2", update.mSubtypeKey);
    add("pack", update.mPackKey);
    add("instrument_variation_key_id", update.mVariationKey);
    add("name", update.mName);
    add("file_path", update.mPath);
    add("mode", update.mMode);
    // These columns are written on every update. A caller that fills the record by hand must set
    // them, or their defaults of 0 and false overwrite the stored values.
    sql += ", instrument_key = ?, instrument_key_part1 = ?, instrument_key_part2 = ?, "
           "instrument_variation_part1_key_id = ?, instrument_variation_part2_key_id = ?, hide_in_browser = ? "
           "WHERE key_id = ?";
    values.emplace_back(static_cast<int64_t>(update.mInstrument));
    values.emplace_back(static_cast<int64_t>(update.mPart1Instrument));
    values.emplace_back(static_cast<int64_t>(update.mPart2Instrument));
    values.emplace_back(update.mPart1VariationKey);
    values.emplace_back(update.mPart2VariationKey);
    values.emplace_back(static_cast<int64_t>(update.mHideInBrowser ? 1 : 0));
    // Last, for the WHERE clause. The key is bound as text, and SQLite converts it to a number
    // when comparing it with the integer column, so "42" finds row 42.
    values.emplace_back(update.mKey);
    const int result = database.executeValues(sql, values, nullptr, nullptr);
    // A null pointer leaves the stored metadata alone, while an empty map removes all of it. The
    // returned code is that of the UPDATE.
    if (update.mWriteMetadata && update.mMetadata != nullptr)
        LinkPresetToMetadata(database, update.mKey, *update.mMetadata);
    return result;
}

// The insert is ignored when the unique name is already present, so the lookup finds the key in
// both cases. An empty name adds no row and gives 0.
int64_t PresetRowWriter::GetOrAddSoundDesignerKey(Database& database, const std::string& name)
{
    if (name.empty())
        return 0;
    database.executeValues("INSERT OR IGNORE INTO Sound_Designers (name) VALUES (?)", {name}, nullptr, nullptr);
    return LookUpKey(database, "SELECT key_id FROM Sound_Designers WHERE name = ?", {name});
}

int64_t PresetRowWriter::GetOrAddTypeKey(Database& database, const std::string& type)
{
    if (type.empty())
        return 0;
    database.executeValues("INSERT OR IGNORE INTO Types_V2 (name) VALUES (?)", {type}, nullptr, nullptr);
    return LookUpKey(database, "SELECT key_id FROM Types_V2 WHERE name = ?", {type});
}

// Only an empty type gives 0. An empty subtype is stored as a row with an empty name, one for each
// type, so "Bass" and "Lead" each have their own.
int64_t PresetRowWriter::GetOrAddSubtypeKey(Database& database, const std::string& subtype,
                                            const std::string& type)
{
    if (type.empty())
        return 0;
    // Gives the key of an existing type, so callers add the type first.
    const std::string typeKey = mHooks.GetTypeKey(database, type);
    database.executeValues("INSERT OR IGNORE INTO Subtypes_V2 (name, type_key) VALUES (?, ?)", {subtype, typeKey},
                           nullptr, nullptr);
    return LookUpKey(database, "SELECT key_id FROM Subtypes_V2 WHERE name = ? AND type_key = ?", {subtype, typeKey});
}

// The factory flag is part of the identity: the same name with and without it gives two packs with
// different keys.
int64_t PresetRowWriter::GetOrAddPackKey(Database& database, const std::string& pack, bool factory)
{
    const int64_t flag = factory ? 1 : 0;
    database.executeValues("INSERT OR IGNORE INTO Packs (name, factory) VALUES (?, ?)", {pack, flag}, nullptr,
                           nullptr);
    return LookUpKey(database, "SELECT key_id FROM Packs WHERE name = ? AND factory = ?", {pack, flag});
}

void PresetRowWriter::AddInstrument(Database& database, uint32_t index)
{
    if (index == 0)
        return;
    // The instrument's index serves as its key, which is why presets store the index directly.
    // REPLACE rewrites a row that is already there, so its name, version and category follow the
    // catalogue on each call.
    database.executeValues("INSERT OR REPLACE INTO Instruments (key_id, name, version, category_id) VALUES (?, ?, ?, ?)",
                           {static_cast<int64_t>(index), JuceKelvoraLib::GetInstrumentName(index),
                            std::to_string(GetInstrumentMajorVersion(index)),
                            static_cast<int64_t>(GetInstrumentCategory(index))},
                           nullptr, nullptr);
}

// A tag that exists already, or appears twice in the list, is skipped thanks to the unique name.
void PresetRowWriter::InsertTags(Database& database, const std::vector<std::string>& tags)
{
    ExecuteRowGroups(database, "INSERT OR IGNORE INTO Tags (name) VALUES ", 1, ToValues(tags));
}

// Makes the stored tag links equal to the given list. With 3 and 5 stored and 5 and 8 wanted, it
// deletes 3, leaves the row of 5 untouched and adds 8.
void PresetRowWriter::LinkPresetToTags(Database& database, const std::vector<std::string>& tags,
                                       const std::string& key, bool ownTransaction)
{
    std::optional<Database::Transaction> transaction;
    if (!Open(transaction, database, ownTransaction, "LinkPresetToTags"))
        return;
    const int64_t presetKey = std::atoll(key.c_str());
    // An empty list means the preset has no tags, so all its links go.
    if (tags.empty())
    {
        database.executeValues("DELETE FROM Preset_Tags WHERE preset_key = ?", {presetKey}, nullptr, nullptr);
        CommitOwn(transaction);
        return;
    }
    const std::vector<std::string> names = Distinct(tags);
    std::vector<std::string> tagKeys;
    database.ExecuteList("SELECT key_id FROM Tags WHERE name IN (" + Placeholders(names.size()) + ")", &tagKeys,
                         ToValues(names));
    // Reached before anything is deleted, so when a tag has no row the preset keeps the links it
    // had.
    if (tagKeys.size() != names.size())
    {
        SoftAssert("database", tagKeys.size() == names.size(), "LinkPresetToTags: some tags are missing in the database");
        return;
    }
    // The preset key comes first and the tag keys after it, as the placeholders stand in the
    // DELETE.
    SqlValues values{presetKey};
    values.insert(values.end(), tagKeys.begin(), tagKeys.end());
    database.executeValues("DELETE FROM Preset_Tags WHERE preset_key = ? AND tag_key NOT IN (" +
                               Placeholders(tagKeys.size()) + ")",
                           values, nullptr, nullptr);
    // A flat list that is read two at a time: for preset 42 with tags 5 and 8 it holds 42, 5, 42,
    // 8.
    SqlValues pairs;
    for (const std::string& tagKey : tagKeys)
    {
        pairs.emplace_back(presetKey);
        pairs.emplace_back(std::atoll(tagKey.c_str()));
    }
    ExecuteRowGroups(database, "INSERT OR IGNORE INTO Preset_Tags (preset_key, tag_key) VALUES ", 2, pairs);
    CommitOwn(transaction);
}

// Renews the links one characteristic type at a time. Types absent from the map lose their links
// and a type with an empty list is cleared, but an entirely empty map changes nothing, unlike an
// empty tag list.
void PresetRowWriter::linkPresetToCharacteristics(
    Database& database, const std::map<std::string, std::vector<std::string>>& characteristics,
    const std::string& key, bool ownTransaction)
{
    // Ends inside an open subquery: each use appends a condition on ct or c and must supply the
    // closing bracket itself. The first placeholder is the preset key.
    static const std::string kOfType = "DELETE FROM Preset_Characteristics WHERE preset_key = ? AND characteristic_key "
                                       "IN (SELECT c.key_id FROM Characteristics c INNER JOIN Characteristics_Types ct "
                                       "ON ct.key_id = c.type_key WHERE ";
    std::optional<Database::Transaction> transaction;
    if (!Open(transaction, database, ownTransaction, "linkPresetToCharacteristics"))
        return;
    const int64_t presetKey = std::atoll(key.c_str());
    if (!characteristics.empty())
    {
        // Binds the preset key and then all type names of the map, so that links of any other type
        // are removed.
        SqlValues values{presetKey};
        for (const auto& entry : characteristics)
            values.emplace_back(entry.first);
        database.executeValues(kOfType + "ct.name NOT IN (" + Placeholders(characteristics.size()) + "))", values,
                               nullptr, nullptr);
    }
    for (const auto& [type, listed] : characteristics)
    {
        if (listed.empty())
        {
            database.executeValues(kOfType + "ct.name = ?)", {presetKey, type}, nullptr, nullptr);
            continue;
        }
        const std::vector<std::string> names = Distinct(listed);
        // Restricts the lookup to this type: a name registered under another type is not found and
        // counts as missing below.
        const std::string typeKey = mHooks.GetCharacteristicsTypeKey(database, type);
        // The names fill the IN list and the type key follows, matching the order of the
        // placeholders.
        SqlValues query = ToValues(names);
        query.emplace_back(typeKey);
        std::vector<std::string> keys;
        database.ExecuteList("SELECT key_id FROM Characteristics WHERE name IN (" + Placeholders(names.size()) +
                                 ") AND type_key = ?",
                             &keys, query);
        if (keys.size() != names.size())
        {
            SoftAssert("database", keys.size() == names.size(),
                       "linkPresetToCharacteristics: Some characteristics are missing in the database");
            // Returns in the middle of the loop without a commit. When the caller holds the
            // transaction, the changes made for earlier types remain in it.
            return;
        }
        // Removes only the links of this type that are no longer listed; the ones kept are then
        // ignored by the insert and retain their rows.
        SqlValues kept{presetKey, type};
        kept.insert(kept.end(), keys.begin(), keys.end());
        database.executeValues(kOfType + "ct.name = ? AND c.key_id NOT IN (" + Placeholders(keys.size()) + "))", kept,
                               nullptr, nullptr);
        SqlValues pairs;
        for (const std::string& characteristicKey : keys)
        {
            pairs.emplace_back(presetKey);
            pairs.emplace_back(std::atoll(characteristicKey.c_str()));
        }
        ExecuteRowGroups(database, "INSERT OR IGNORE INTO Preset_Characteristics (preset_key, characteristic_key) VALUES ",
                         2, pairs);
    }
    CommitOwn(transaction);
}

// Replaces the metadata as a whole: the old rows are deleted first, so names missing from the map
// disappear. It opens no transaction, so the two steps are atomic only inside the caller's.
void PresetRowWriter::LinkPresetToMetadata(Database& database, const std::string& key,
                                           const std::map<std::string, std::string>& metadata)
{
    const int64_t presetKey = std::atoll(key.c_str());
    database.executeValues("DELETE FROM Preset_Metadata WHERE preset_key = ?", {presetKey}, nullptr, nullptr);
    SqlValues values;
    // Three values for each row, matching the group size passed below.
    for (const auto& [name, value] : metadata)
    {
        values.emplace_back(presetKey);
        values.emplace_back(name);
        values.emplace_back(value);
    }
    ExecuteRowGroups(database, "INSERT OR REPLACE INTO Preset_Metadata (preset_key, name, value) VALUES ", 3, values);
}

// Gives -1 for an unknown path, not the 0 that the key lookups above use. The comparison is exact,
// so the path has to be canonical like the stored ones.
int32_t PresetRowWriter::GetPresetKeyForPath(Database& database, const std::string& path)
{
    std::string key;
    database.ExecuteText("SELECT key_id FROM Preset_Id WHERE file_path = ?", &key, {path});
    return key.empty() ? -1 : std::atoi(key.c_str());
}

// Returns an empty path when no row has the key. A text that is not a number is looked up as key
// 0.
std::string PresetRowWriter::GetPresetPath(Database& database, const std::string& key)
{
    std::string path;
    database.ExecuteText("SELECT file_path FROM Preset_Id WHERE key_id = ?", &path, {std::atoll(key.c_str())});
    return path;
}
} // namespace JuceKelvoraLib
