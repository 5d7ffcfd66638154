// A preset's identity read from the database (by condition, key or path), where a preset of
// a name, instrument and pack is stored, the name checks and the filter query's row reader.

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserTexts.h"

#include <cstdlib>
#include <cstring>

namespace JuceKelvoraLib
{
namespace
{
// Carries two outputs through the single callback parameter. Both pointers refer to locals of
// GetPresetIdFromDatabase and are valid only during its query.
struct SPresetInfoRow
{
    PresetDataId* mId;
    std::string* mKey;
};

int ReadPresetInfoRow(void* param, int columnCount, char** texts, char** /*names*/)
{
    // A row with too few columns is skipped before ReadRowFromColumns indexes into it. The key
    // then stays empty, which the caller takes as no preset found.
    if (columnCount < 15)
        return 0;
    auto* row = static_cast<SPresetInfoRow*>(param);
    PresetBrowserModel::ReadRowFromColumns(*row->mId, texts);
    *row->mKey = texts[0] != nullptr ? texts[0] : "";
    return 0;
}

// Groups names under their type as the map key; a row lacking either text is dropped.
int ReadCharacteristicRow(void* param, int columnCount, char** texts, char** /*names*/)
{
    if (columnCount < 2 || texts[0] == nullptr || texts[1] == nullptr)
        return 0;
    (*static_cast<std::map<std::string, std::vector<std::string>>*>(param))[texts[1]].push_back(texts[0]);
    return 0;
}

int ReadMetadataRow(void* param, int columnCount, char** texts, char** /*names*/)
{
    if (columnCount != 2 || texts[0] == nullptr)
        return 0;
    // emplace keeps the first value when a name comes twice. A null value is stored as an empty
    // string, so the name itself is not lost.
    static_cast<std::map<std::string, std::string>*>(param)->emplace(texts[0], texts[1] != nullptr ? texts[1] : "");
    return 0;
}
} // namespace

// Reads the preset's own row first, then uses its key for characteristics, tags and metadata. The
// condition is joined into the SQL as text, so variable parts belong in values. If several rows
// match, the key of the last one read is used; an empty condition matches every row.
PresetDataId PresetBrowserController::GetPresetIdFromDatabase(const std::string& condition, const SqlValues& values)
{
    Database& database = mModel.mDatabase;
    PresetDataId id;
    std::string key;
    SPresetInfoRow row{&id, &key};
    database.executeValues(kSelectPresetInfo + (condition.empty() ? std::string() : " WHERE " + condition), values,
                           &ReadPresetInfoRow, &row);
    std::string index;
    // After the row is read, mVariationIndex holds the key of a Variations row, not the index
    // itself. If key 7 has variation_idx 3, the field changes from 7 to 3; with no such row the
    // text stays empty and atoi gives 0.
    database.ExecuteText("SELECT variation_idx FROM Variations WHERE key_id = ?", &index,
                         {static_cast<int64_t>(id.mVariationIndex)});
    id.mVariationIndex = std::atoi(index.c_str());
    if (key.empty())
        return id;
    const int64_t presetKey = std::atoll(key.c_str());
    database.executeValues("SELECT c.name, ct.name FROM Characteristics c INNER JOIN Characteristics_Types ct ON "
                           "ct.key_id = c.type_key  WHERE c.key_id IN (SELECT characteristic_key FROM "
                           "Preset_Characteristics WHERE preset_key = ?)",
                           {presetKey}, &ReadCharacteristicRow, &id.mCharacteristics);
    database.ExecuteList("SELECT name FROM Tags WHERE key_id IN (SELECT tag_key FROM Preset_Tags WHERE preset_key = ?)",
                         &id.mTags, {presetKey});
    // ReadMetadataRow does not overwrite existing names, so the map has to start empty.
    id.mMetadata.clear();
    database.executeValues("SELECT name,value FROM Preset_Metadata WHERE preset_key = ?", {presetKey}, &ReadMetadataRow,
                           &id.mMetadata);
    return id;
}

PresetDataId PresetBrowserController::GetPresetIdByKey(int64_t key)
{
    return GetPresetIdFromDatabase("pi.key_id = ?", {key});
}

PresetDataId PresetBrowserController::GetPresetIdByFilePath(const std::string& path)
{
    // Stored paths are canonical, so the argument is brought to the same form before the exact
    // comparison.
    return GetPresetIdFromDatabase("pi.file_path = ?", {GetCanonicalPath(path)});
}

// Finds the file of a visible preset by name, instrument and pack name. A user pack and a factory
// pack may share a name, and only matchFactory tells them apart. Returns an empty string if
// nothing matches.
std::string PresetBrowserController::FindPresetFilePathOn(Database& database, const PresetDataId& id,
                                                          bool matchFactory) const
{
    // A playlist's copy of a preset is never the preset itself.
    if (id.mPlaylistPreset != 0)
        return std::string();
    std::string sql = "SELECT file_path FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack WHERE pi.name = ? "
                      "AND pi.instrument_key = ? AND p.name = ? AND pi.hide_in_browser = 0";
    // The index is widened as an unsigned number: -1 would be bound as 4294967295, not as -1.
    SqlValues values{id.mName, static_cast<int64_t>(static_cast<uint32_t>(id.mInstrumentIndex)), id.mPack};
    if (matchFactory)
    {
        sql += " AND p.factory = ?";
        values.emplace_back(static_cast<int64_t>(id.mFactory ? 1 : 0));
    }
    // Recorded answers belong to the model's database, so only that one goes through LookUpText;
    // another connection is queried directly. The cast is needed because the lookup is not const.
    if (&database == &mModel.mDatabase)
        return const_cast<PresetBrowserController*>(this)->LookUpText(sql, values);
    std::string path;
    database.ExecuteText(sql, &path, values);
    return path;
}

std::string PresetBrowserController::FindPresetFilePath(const PresetDataId& id, bool matchFactory)
{
    return FindPresetFilePathOn(mModel.mDatabase, id, matchFactory);
}

std::string PresetBrowserController::FindLastUserAuthor()
{
    std::string author;
    // The save time is cast so that it sorts as a number: as text, "9" would come after "10".
    // Equal times are decided by the higher key, and presets with an empty designer name are
    // passed over.
    mModel.mDatabase.ExecuteText(
        "SELECT d.name FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack INNER JOIN Sound_Designers d "
        "ON d.key_id = pi.sound_designer WHERE p.factory = 0 AND d.name <> '' "
        "ORDER BY CAST(pi.time_last_save AS INTEGER) DESC, pi.key_id DESC LIMIT 1",
        &author, {});
    return author;
}

std::string PresetBrowserController::FindPresetPath(const PresetDataId& id, bool matchFactory) const
{
    return const_cast<PresetBrowserController*>(this)->FindPresetFilePath(id, matchFactory);
}

std::string PresetBrowserController::GetPresetFilePath(const PresetDataId& id, bool factory) const
{
    // The side comes from the factory argument and replaces the one in id, on a copy so that the
    // caller's id is unchanged.
    PresetDataId kind = id;
    kind.mFactory = factory;
    return FindPresetFilePathOn(mModel.mDatabase, kind, true);
}

bool PresetBrowserController::PresetNameExists(const std::string& name) const
{
    // Looks at the name alone, across all packs and instruments.
    std::string path;
    mModel.mDatabase.ExecuteText("SELECT file_path FROM Preset_Id WHERE name = ?", &path, {name});
    return !path.empty();
}

bool PresetBrowserController::PackNameExists(const std::string& name)
{
    // Matches user and factory packs alike, unlike GetPackKey, which needs the side as well.
    std::string found;
    mModel.mDatabase.ExecuteText("SELECT name FROM Packs WHERE name = ?", &found, {name});
    return !found.empty();
}

bool PresetBrowserController::PackExists(const std::string& pack) const
{
    return const_cast<PresetBrowserController*>(this)->PackNameExists(pack);
}

int PresetBrowserController::ReadPresetEntryRow(void* model, int columnCount, char** texts, char** names)
{
    return ResultQuery::ReadPresetEntryRow(model, columnCount, texts, names);
}

bool PresetBrowserController::AddOrUpdatePresetFile(const PresetDataId& id, const std::string& path, uint64_t time,
                                                    bool /*inTransaction*/)
{
    // The save registers its file in a transaction of its own on the message thread's
    // connection; a running update holds only its own connection's transactions.
    LibraryUpdateTask::SOwnCount count;
    // The edit is counted and announced only once the row has been written; on kAddFailed neither
    // happens.
    if (mRowWriter.AddOrUpdatePresetRow(mModel.mDatabase, id, path, time, true,
                                        [&] { return RaiseLibraryEditCount(count); }) == kAddFailed)
        return false;
    CountLibraryEdit(count);
    AnnouncePresetRowsChanged();
    return true;
}
std::string PresetBrowserController::GetSubtypeKey(const std::string& subtype, const std::string& type)
{
    // Subtype names are looked up within one type, so the type's key is needed first. An unknown
    // type ends the search without a second query.
    const std::string typeKey = Lookups().GetTypeKey(mModel.mDatabase, type);
    if (typeKey.empty())
        return std::string();
    return LookUpText("SELECT key_id FROM Subtypes_V2 WHERE name = ? AND type_key = ?",
                      {subtype, static_cast<int64_t>(std::atoll(typeKey.c_str()))});
}

std::string PresetBrowserController::FindEditedPresetKey(const std::string& filePath, const std::string& pack,
                                                         int32_t instrument, const std::string& name, bool factory,
                                                         bool hidden)
{
    // A known file path together with the name decides alone; pack, instrument, side and
    // visibility are then ignored.
    if (!filePath.empty())
        return LookUpText("SELECT pi.key_id FROM Preset_Id pi WHERE pi.file_path = ? AND pi.name = ?", {filePath, name});
    // A preset of several instruments is also found through its parts: instrument 12 matches a row
    // stored under instrument 50 if either part key is 12. The hidden flag must match too, while
    // FindPresetFilePathOn sees visible presets only.
    return LookUpText(
        "SELECT pi.key_id FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack INNER JOIN Instruments i ON "
        "i.key_id = pi.instrument_key WHERE p.name = ? AND (i.key_id = ? OR pi.instrument_key_part1 = ? OR "
        "pi.instrument_key_part2 = ?) AND pi.name = ? AND p.factory = ? AND pi.hide_in_browser = ?",
        {pack, int64_t{instrument}, int64_t{instrument}, int64_t{instrument}, name, int64_t{factory ? 1 : 0},
         int64_t{hidden ? 1 : 0}});
}
} // namespace JuceKelvoraLib
