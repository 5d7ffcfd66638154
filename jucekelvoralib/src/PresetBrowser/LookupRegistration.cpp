// The lookup tables of a scan registered with one statement per table (every value bound),
// the key lookups of types and characteristic types, and the Variations rows.

#include "jucekelvoralib/src/PresetBrowser/PresetBrowserController.h"

#include "jucekelvoralib/src/PresetBrowser/SqlValueGroups.h"

#include "jucekelvoralib/src/Preset/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/PresetVocabulary.h"

#include <cstdlib>

namespace JuceKelvoraLib
{
namespace
{
// Collects the rows of a lookup table as one flat list of bound values and hands it to
// ExecuteRowGroups with the number of columns per row. INSERT OR IGNORE lets a scan register the
// same names again: a row that would break a uniqueness constraint is skipped and the stored one
// stays as it is. InsertLookupValues runs the tables in order, and the key lookups give subtypes
// and characteristics the key of their type. Variations are handled apart, row by row, by
// RunVariationsPass through GetVariationKey, which also renames stored rows.
void InsertNames(Database& database, const std::string& table, const std::set<std::string>& names)
{
    SqlValues values(names.begin(), names.end());
    ExecuteRowGroups(database, "INSERT OR IGNORE INTO " + table + " (name) VALUES ", 1, values);
}

// mKey stays 0 when the query finds no row, which is how GetVariationKey tells a missing variation
// from a stored one.
struct SVariationRow
{
    int mKey = 0;
    std::string mName;
};

// Returns 0 in both cases so that the query goes on. A null column reads as key 0 or an empty
// name, and if several rows matched, the last would win.
int ReadVariationRow(void* param, int columnCount, char** texts, char** /*names*/)
{
    if (columnCount != 2)
        return 0;
    auto* row = static_cast<SVariationRow*>(param);
    row->mKey = texts[0] != nullptr ? std::atoi(texts[0]) : 0;
    row->mName = texts[1] != nullptr ? texts[1] : "";
    return 0;
}
} // namespace

void PresetBrowserController::InsertInstruments(Database& database, const std::set<uint32_t>& indices)
{
    SqlValues values;
    // Each index must add exactly four values, in the column order of the statement below, or the
    // rows after it would shift. The version is bound as text, the key and the category as
    // integers.
    for (const uint32_t index : indices)
    {
        // GetInstrument* answer empty texts and 0 beyond the catalogue.
        values.emplace_back(static_cast<int64_t>(index));
        values.emplace_back(JuceKelvoraLib::GetInstrumentName(index));
        values.emplace_back(std::to_string(GetInstrumentMajorVersion(index)));
        values.emplace_back(static_cast<int64_t>(GetInstrumentCategory(index)));
    }
    ExecuteRowGroups(database, "INSERT OR IGNORE INTO Instruments (key_id, name, version, category_id) VALUES ", 4,
                     values);
}

void PresetBrowserController::InsertTypesV2(Database& database, const std::set<std::string>& names)
{
    InsertNames(database, "Types_V2", names);
}

void PresetBrowserController::InsertLegacyTypes(Database& database, const std::set<std::string>& names)
{
    InsertNames(database, "Types", names);
}

void PresetBrowserController::InsertSoundDesigners(Database& database, const std::set<std::string>& names)
{
    InsertNames(database, "Sound_Designers", names);
}

void PresetBrowserController::InsertTagNames(Database& database, const std::set<std::string>& names)
{
    InsertNames(database, "Tags", names);
}

void PresetBrowserController::InsertSubtypes(Database& database,
                                             const std::set<std::pair<std::string, std::string>>& subtypes)
{
    SqlValues values;
    for (const auto& [subtype, type] : subtypes)
    {
        values.emplace_back(subtype);
        // The key is read from Types_V2, so the type has to be registered there first. The pairs
        // Soft/Pad and Soft/Lead give two rows, one with each type's key.
        values.emplace_back(GetTypeKey(database, type));
    }
    ExecuteRowGroups(database, "INSERT OR IGNORE INTO Subtypes_V2 (name,type_key) VALUES ", 2, values);
}

void PresetBrowserController::InsertPacks(Database& database, const std::set<std::pair<std::string, bool>>& packs)
{
    SqlValues values;
    // The set orders false before true, so a name present with both flags has its non-factory row
    // first.
    for (const auto& [name, factory] : packs)
    {
        values.emplace_back(name);
        values.emplace_back(static_cast<int64_t>(factory ? 1 : 0));
    }
    ExecuteRowGroups(database, "INSERT OR IGNORE INTO Packs (name,factory) VALUES ", 2, values);
}

void PresetBrowserController::InsertCharacteristicsTypes(
    Database& database, const std::map<std::string, std::vector<std::string>>& characteristics)
{
    SqlValues values;
    for (const auto& [type, names] : characteristics)
    {
        // A type without names is skipped before the lookup, so it gets no row in
        // Characteristics_Types either.
        if (names.empty())
            continue;
        std::string key = GetCharacteristicsTypeKey(database, type);
        if (key.empty())
        {
            database.executeValues("INSERT OR IGNORE INTO Characteristics_Types (name) VALUES (?)", {type}, nullptr,
                                   nullptr);
            // The insert hands no key back, so the key is read again. Type rows are written at
            // once, while the name rows that need their keys are collected for one batch at the
            // end.
            key = GetCharacteristicsTypeKey(database, type);
        }
        for (const std::string& name : names)
        {
            values.emplace_back(name);
            values.emplace_back(key);
        }
    }
    ExecuteRowGroups(database, "INSERT OR IGNORE INTO Characteristics (name, type_key) VALUES ", 2, values);
}

void PresetBrowserController::InsertLookupValues(Database& database, const ScanLookupValues& values)
{
    InsertInstruments(database, values.mInstruments);
    // Has to run before InsertSubtypes, which looks up the key of each subtype's type in the table
    // filled here.
    InsertTypesV2(database, values.mTypesV2);
    InsertLegacyTypes(database, values.mLegacyTypes);
    InsertSubtypes(database, values.mSubtypes);
    InsertSoundDesigners(database, values.mSoundDesigners);
    InsertPacks(database, values.mPacks);
    InsertCharacteristicsTypes(database, values.mCharacteristics);
    InsertTagNames(database, values.mTags);
}

// The key is returned as text. An empty type answers an empty key without running a query.
std::string PresetBrowserController::GetTypeKey(Database& database, const std::string& type)
{
    std::string key;
    if (!type.empty())
        database.ExecuteText("SELECT key_id FROM Types_V2 WHERE name = ?", &key, {type});
    return key;
}

std::string PresetBrowserController::GetCharacteristicsTypeKey(Database& database, const std::string& type)
{
    std::string key;
    if (!type.empty())
        database.ExecuteText("SELECT key_id FROM Characteristics_Types WHERE name = ?", &key, {type});
    return key;
}

// An instrument without a variation list has a single row at index 0 under its own name, whatever
// index was passed. With a list, the index picks the name; one outside it, such as 3 in a list of
// three, answers 1 and the database is neither read nor written. Without insert, a result of 0
// means that no row is stored.
int PresetBrowserController::GetVariationKey(Database& database, int32_t index, uint32_t instrument, bool insert)
{
    std::string name = JuceKelvoraLib::GetInstrumentName(instrument);
    const SInstrumentVariation* variation = FindInstrumentVariation(instrument);
    if (variation == nullptr)
        index = 0;
    else if (index >= 0 && static_cast<size_t>(index) < variation->mNames.size())
        name = variation->mNames[static_cast<size_t>(index)];
    else
        return 1;

    SVariationRow row;
    database.executeValues("SELECT key_id,name FROM Variations WHERE variation_idx = ? AND instrument_id = ?",
                           {static_cast<int64_t>(index), static_cast<int64_t>(instrument)}, &ReadVariationRow, &row);
    if (insert)
    {
        // Renaming in place keeps the row's key, so whatever refers to it stays valid: key 7 named
        // Old becomes key 7 named New. A row that already has the right name is not written.
        if (row.mKey != 0 && row.mName != name)
            database.executeValues("UPDATE Variations SET name = ? WHERE key_id = ?",
                                   {name, static_cast<int64_t>(row.mKey)}, nullptr, nullptr);
        else if (row.mKey == 0)
            database.executeValues("INSERT OR IGNORE INTO Variations (name, variation_idx, instrument_id) "
                                   "VALUES (?, ?, ?)",
                                   {name, static_cast<int64_t>(index), static_cast<int64_t>(instrument)}, nullptr,
                                   nullptr);
    }
    return row.mKey;
}

// Calls GetVariationKey for its writes and ignores the keys. Repeating the pass with an unchanged
// catalogue changes no stored row, and rows for indexes beyond a list's end are not removed.
void PresetBrowserController::RunVariationsPass(Database& database)
{
    for (uint32_t instrument = 0; instrument < kInstrumentCount; ++instrument)
    {
        const SInstrumentVariation* variation = FindInstrumentVariation(instrument);
        if (variation == nullptr)
        {
            GetVariationKey(database, 0, instrument, true);
            continue;
        }
        for (size_t j = 0; j < variation->mNames.size(); ++j)
            GetVariationKey(database, static_cast<int32_t>(j), instrument, true);
    }
}
} // namespace JuceKelvoraLib
