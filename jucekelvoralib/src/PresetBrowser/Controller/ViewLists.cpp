// The lists the views need beside the result list: pack, type, subtype and characteristic
// names, and the presets of one mode and instrument. In sound-design mode the type,
// subtype and characteristic lists come from the static tables alone.

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserTexts.h"
#include "jucekelvoralib/src/PresetBrowser/Database/RowReaders.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Records/PresetVocabulary.h"

#include <algorithm>

namespace JuceKelvoraLib
{
namespace
{
// A bank's list never reserves more than this, whatever its count says.
constexpr uint64_t kMaxReservedPresets = 100000;

using NameLists = std::map<std::string, std::vector<std::string>>;

// The comparison is exact and case-sensitive, so "Bass" and "bass" count as two names when lists
// are merged.
bool Contains(const std::vector<std::string>& list, const std::string& name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Groups names by the second column: a row ("Warm", "Pad") appends Warm to the list under Pad,
// creating that list if it is new. The statement's row order is kept within each list. A NULL in
// either column skips the row, since a std::string cannot be built from a null pointer.
int ReadCharacteristicRow(void* param, int columnCount, char** texts, char** /*names*/)
{
    if (columnCount >= 2 && texts[0] != nullptr && texts[1] != nullptr)
        (*static_cast<NameLists*>(param))[texts[1]].emplace_back(texts[0]);
    return 0;
}

int AppendPresetIdRow(void* param, int columnCount, char** texts, char** /*names*/)
{
    // ReadRowFromColumns is handed the texts without their number, so a row with fewer than 15
    // columns has to be stopped here.
    if (param == nullptr || columnCount < 15)
        return 0;
    PresetDataId id;
    PresetBrowserModel::ReadRowFromColumns(id, texts);
    static_cast<std::vector<PresetDataId>*>(param)->push_back(std::move(id));
    return 0;
}

// Runs SQL that binds nothing, so callers put only numbers and fixed text into it; conditions that
// hold a name go through ExecuteFragment instead.
std::vector<std::string> RunList(Database& database, const std::string& sql)
{
    std::vector<std::string> list;
    SBoxedOutput<std::vector<std::string>> box{&list};
    database.execute(sql, &ReadAllColumnsToList, &box);
    return list;
}

// The mode and instrument conditions; numbers only, written as integers.
SSqlFragment ModeAndInstrument(int mode, uint32_t instrumentKey, const char* modeHead)
{
    // Either "all" value adds no condition, and with both the fragment stays empty. The number is
    // appended straight after modeHead, which therefore has to end in the comparison sign.
    SSqlFragment where;
    if (mode != PresetBrowserController::kAllModes)
        AppendSqlCondition(where, SSqlFragment(modeHead + std::to_string(mode)));
    if (instrumentKey != PresetBrowserController::kAllInstruments)
        AppendSqlCondition(where, SSqlFragment(" pi.instrument_key =" + std::to_string(instrumentKey)));
    return where;
}

// The conditions of the preset menus' lists: pack, bank and type beside mode and instrument.
SSqlFragment MenuConditions(int mode, const std::string& pack, int bank, const std::string& type,
                            uint32_t instrumentKey)
{
    // Pack and type are free text and so are bound as values, while numbers are written into the
    // SQL. Pack is appended before type, which keeps the values in the order of their
    // placeholders. The statement that takes these conditions must declare the aliases pi, p and
    // t.
    SSqlFragment where = ModeAndInstrument(mode, instrumentKey, " pi.mode =");
    if (!pack.empty())
        AppendSqlCondition(where, SSqlFragment(" p.name = ?", {pack}));
    // The bank number runs opposite to the column: bank 0 asks for factory = 1, bank 1 for factory
    // = 0, and any other number adds no condition.
    if (bank == 0 || bank == 1)
        AppendSqlCondition(where, SSqlFragment(std::string(" p.factory = ") + (bank == 0 ? "1" : "0")));
    if (!type.empty())
        AppendSqlCondition(where, SSqlFragment(" t.name = ?", {type}));
    return where;
}
} // namespace

std::vector<std::string> PresetBrowserController::QueryPackNames(int factoryMode, int mode, uint32_t instrumentKey)
{
    SSqlFragment where = ModeAndInstrument(mode, instrumentKey, " pi.mode =");
    // In this statement t is Packs, whereas in MenuConditions t is Types_V2 and p is Packs, so the
    // two sets of conditions cannot be exchanged.
    if (factoryMode == 0 || factoryMode == 1)
        AppendSqlCondition(where, SSqlFragment(std::string("t.factory = ") + (factoryMode == 0 ? "1" : "0")));
    // The inner join on Preset_Id leaves out packs without a matching preset. Instruments is
    // joined only when one instrument is asked for, and then also drops presets whose instrument
    // key has no row there.
    const std::string query =
        "SELECT DISTINCT(t.name) FROM Packs t  INNER JOIN Preset_Id pi ON pi.pack = t.key_id " +
        std::string(instrumentKey == kAllInstruments ? "" : " INNER JOIN Instruments i ON i.key_id = pi.instrument_key ") +
        where.mText + " ORDER BY LOWER(t.name) ASC";
    return RunList(mModel.mDatabase, query);
}

std::vector<std::string> PresetBrowserController::BuildPacksQuery(int kind)
{
    // Kind 0 lists factory packs, kind 1 the others, and any other kind both. The outer join keeps
    // packs that have no preset at all; their instrument_key is NULL, and without the IS NULL test
    // the NOT(...) would yield NULL and WHERE would drop them.
    std::string conditions = kind == 0 ? " p.factory = 1" : kind == 1 ? " p.factory = 0" : "";
    if (kind != 1)
        // Packs holding only single-mode presets of the multi-only instrument stay out.
        conditions += std::string(conditions.empty() ? "" : " AND ") + " (pi.instrument_key IS NULL OR NOT(" +
                      "pi.instrument_key == " + std::to_string(kMultiOnlyInstrument) + " AND pi.mode == 0))";
    return RunList(mModel.mDatabase, "SELECT DISTINCT(p.name) FROM Packs p  LEFT OUTER JOIN Preset_Id pi ON pi.pack "
                                     "= p.key_id " +
                                         (conditions.empty() ? "" : " WHERE " + conditions) + " ORDER BY p.key_id");
}

std::vector<PresetDataId> PresetBrowserController::ListPresetsOfMode(int mode, uint32_t instrumentKey)
{
    // These conditions bind no values, so the text alone is enough for both statements below, and
    // the count covers the same rows as the select.
    const SSqlFragment where = ModeAndInstrument(mode, instrumentKey, "  pi.mode =");
    std::vector<PresetDataId> presets;
    presets.reserve(mModel.mDatabase.ExecuteCount("SELECT COUNT(pi.key_id) " + kFromPresetId + kJoinPresetInfo +
                                                  where.mText));
    mModel.mDatabase.execute(kSelectPresetInfo + where.mText + " ORDER BY LOWER(pi.name) ASC", &AppendPresetIdRow,
                             &presets);
    return presets;
}

std::vector<std::string> PresetBrowserController::QueryPresetTypeNames(int mode, const std::string& pack, int bank,
                                                                       uint32_t instrumentKey)
{
    // The type is passed empty because this list is what the user picks a type from. Types that no
    // matching preset uses are dropped by the inner joins, which also supply the aliases the
    // conditions need.
    const SSqlFragment query = "SELECT DISTINCT(t.name) FROM Types_V2 t  INNER JOIN Preset_Id pi ON pi.type_v2 = "
                               "t.key_id  INNER JOIN Packs p ON p.key_id = pi.pack " +
                               MenuConditions(mode, pack, bank, "", instrumentKey) + " ORDER BY LOWER(t.name) ASC";
    std::vector<std::string> names;
    SBoxedOutput<std::vector<std::string>> box{&names};
    ExecuteFragment(mModel.mDatabase, query, &ReadAllColumnsToList, &box);
    return names;
}

std::vector<PresetDataId> PresetBrowserController::QueryPresetNames(int mode, const std::string& pack, int bank,
                                                                    const std::string& type, uint32_t instrumentKey)
{
    const SSqlFragment where = MenuConditions(mode, pack, bank, type, instrumentKey);
    std::vector<PresetDataId> presets;
    // The count is a hint only: the rows read decide the size.
    const uint64_t count =
        mModel.mDatabase.ExecuteCount("SELECT COUNT(pi.key_id) " + kFromPresetId + kJoinPresetInfo + where.mText,
                                      where.mValues);
    // A count of 250000 reserves 100000 places and push_back grows the vector beyond that. The
    // limit is applied in 64 bits, before the cast to size_t.
    presets.reserve(static_cast<size_t>(std::min<uint64_t>(count, kMaxReservedPresets)));
    ExecuteFragment(mModel.mDatabase, kSelectPresetInfo + where + " ORDER BY LOWER(pi.name) ASC", &AppendPresetIdRow,
                    &presets);
    return presets;
}

std::vector<PresetDataId> PresetBrowserController::GetResultPresets() const
{
    std::vector<PresetDataId> presets;
    presets.reserve(mModel.mEntries.size());
    // One scratch entry serves all reads; each id is stored in the result before the next Read can
    // reuse it.
    PresetBrowserEntry scratch;
    for (size_t index = 0; index < mModel.mEntries.size(); ++index)
        presets.push_back(mModel.mEntries.Read(index, scratch).id);
    return presets;
}

void PresetBrowserController::ListTypeNames(std::vector<std::string>& out)
{
    // Without a preset manager the database is read, as outside sound-design mode.
    const bool soundDesign = mPresetManager != nullptr && mPresetManager->GetSoundDesignMode();
    if (!soundDesign)
    {
        const std::vector<std::string> stored =
            RunList(mModel.mDatabase, "SELECT DISTINCT(t.name) FROM Types_V2 t  INNER JOIN Preset_Id pi ON pi.type_v2 "
                                      "= t.key_id  INNER JOIN Instruments i ON i.key_id = pi.instrument_key  ORDER BY "
                                      "LOWER(t.name) ASC");
        out.insert(out.end(), stored.begin(), stored.end());
    }
    // Table types follow the stored ones: stored Bass and Pad with table types Bass and Lead give
    // Bass, Pad, Lead. The list is appended to, not cleared, and in sound-design mode nothing is
    // compared with what it already holds.
    for (const auto& [type, subtypes] : kPresetTypes)
        if (soundDesign || !Contains(out, type))
            out.push_back(type);
}

void PresetBrowserController::ListSubtypeNames(const std::string& type, std::vector<std::string>& out)
{
    const auto table = kPresetTypes.find(type);
    if (mPresetManager == nullptr || !mPresetManager->GetSoundDesignMode())
    {
        // Stored names are gathered apart from the caller's list so that empty ones can be
        // filtered out before anything is appended.
        std::vector<std::string> stored;
        SBoxedOutput<std::vector<std::string>> box{&stored};
        mModel.mDatabase.executeValues(
            "SELECT DISTINCT(st.name) FROM Subtypes_V2 st  INNER JOIN Preset_Id pi ON pi.subtype_v2 = st.key_id  "
            "INNER JOIN Types_V2 t ON t.key_id = st.type_key  WHERE t.name = ?  ORDER BY LOWER(st.name) ASC",
            {type}, &ReadAllColumnsToList, &box);
        for (std::string& name : stored)
            if (!name.empty())
                out.push_back(std::move(name));
    }
    // A type unknown to the static table still keeps the subtypes found in the database.
    if (table == kPresetTypes.end())
        return;
    for (const std::string& subtype : table->second)
        if (!Contains(out, subtype))
            out.push_back(subtype);
}

void PresetBrowserController::ListCharacteristicsByType(std::map<std::string, std::vector<std::string>>& out)
{
    if (mPresetManager != nullptr && mPresetManager->GetSoundDesignMode())
    {
        // This replaces the caller's map, while the path below adds to whatever the map already
        // holds.
        out = kCharacteristicGroups;
        return;
    }
    // The comparison yields 1 for the one matching name and 0 for the rest, so DESC puts that name
    // first and the others follow alphabetically.
    LookUp(kSelectCharacteristics + " ORDER BY c.name == '" + kVintageFactory + "' DESC, LOWER(c.name) ASC", {},
           &ReadCharacteristicRow, &out);
    for (const auto& [type, names] : kCharacteristicGroups)
        for (const std::string& name : names)
        {
            // Indexing creates the group when the database had no row for this type, so every type
            // of the static table ends up in the map.
            std::vector<std::string>& list = out[type];
            if (!Contains(list, name))
                list.push_back(name);
        }
}

void PresetBrowserController::ListCharacteristicNames(std::vector<std::string>& out)
{
    NameLists lists;
    ListCharacteristicsByType(lists);
    // Unlike ListTypeNames, this overwrites the caller's list.
    out = FlattenNameLists(lists);
}

std::pair<std::string, bool> PresetBrowserController::FindTypeOfSubtypeInTable(const std::string& subtype)
{
    std::string type = FindTypeOfSubtype(subtype);
    // Has to be read before the move below, which leaves type with unspecified contents. An empty
    // type name is the sign for "not found".
    const bool found = !type.empty();
    return {std::move(type), found};
}

// Groups follow the map's key order, and a name that belongs to two types appears twice.
std::vector<std::string> PresetBrowserController::FlattenNameLists(const NameLists& lists)
{
    std::vector<std::string> names;
    for (const auto& [type, list] : lists)
        names.insert(names.end(), list.begin(), list.end());
    return names;
}

// Returns the presets themselves rather than a number, so a caller that wants the count takes the
// vector's size and pays for reading every row.
std::vector<PresetDataId> PresetBrowserController::CountPresetsQuery(int mode, uint32_t instrumentKey)
{
    return ListPresetsOfMode(mode, instrumentKey);
}
} // namespace JuceKelvoraLib
