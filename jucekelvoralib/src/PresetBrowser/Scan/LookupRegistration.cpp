// The lookup tables of a scan registered with one statement per table (every value bound),
// the key lookups of types and characteristic types, and the Variations rows.

#include "jucekelvoralib/src/PresetBrowser/Scan/LookupTables.h"

#include "jucekelvoralib/src/PresetBrowser/Database/SqlValueGroups.h"
#include "jucekelvoralib/src/PresetBrowser/Scan/VariationRows.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Records/PresetVocabulary.h"

#include <cstdlib>
#include <map>
#include <optional>

namespace JuceKelvoraLib
{
namespace
{
// The table name is joined into the SQL because SQLite binds values, not identifiers, so it must
// be a name fixed in the code; the names themselves are bound. OR IGNORE passes over a row that
// breaks a uniqueness rule, which lets a scan offer names that are stored already.
void InsertNames(Database& database, const std::string& table, const std::set<std::string>& names)
{
    SqlValues values(names.begin(), names.end());
    ExecuteRowGroups(database, "INSERT OR IGNORE INTO " + table + " (name) VALUES ", 1, values);
}

// Row callback in the shape sqlite3_exec uses: param must point to an SVariationRow, and 0 lets
// the query go on. If several rows match, the last one read is what remains.
int ReadVariationRow(void* param, int columnCount, char** texts, char** /*names*/)
{
    if (columnCount != 2)
        return 0;
    auto* row = static_cast<SVariationRow*>(param);
    // A NULL key becomes 0, which WriteVariation takes as "no such row".
    row->mKey = texts[0] != nullptr ? std::atoi(texts[0]) : 0;
    row->mName = texts[1] != nullptr ? texts[1] : "";
    return 0;
}
} // namespace

void LookupTables::InsertInstruments(Database& database, const std::set<uint32_t>& indices)
{
    SqlValues values;
    for (const uint32_t index : indices)
    {
        // GetInstrument* answer empty texts and 0 beyond the catalogue.
        values.emplace_back(static_cast<int64_t>(index));
        values.emplace_back(JuceKelvoraLib::GetInstrumentName(index));
        // The version is bound as text, while the index and the category are bound as integers.
        values.emplace_back(std::to_string(GetInstrumentMajorVersion(index)));
        values.emplace_back(static_cast<int64_t>(GetInstrumentCategory(index)));
    }
    // The 4 is the number of values appended per instrument above; it has to change together with
    // the column list.
    ExecuteRowGroups(database, "INSERT OR IGNORE INTO Instruments (key_id, name, version, category_id) VALUES ", 4,
                     values);
}

void LookupTables::InsertTypesV2(Database& database, const std::set<std::string>& names)
{
    InsertNames(database, "Types_V2", names);
}

void LookupTables::InsertLegacyTypes(Database& database, const std::set<std::string>& names)
{
    InsertNames(database, "Types", names);
}

void LookupTables::InsertSoundDesigners(Database& database, const std::set<std::string>& names)
{
    InsertNames(database, "Sound_Designers", names);
}

void LookupTables::InsertTagNames(Database& database, const std::set<std::string>& names)
{
    InsertNames(database, "Tags", names);
}

void LookupTables::InsertSubtypes(Database& database,
                                  const std::set<std::pair<std::string, std::string>>& subtypes)
{
    SqlValues values;
    for (const auto& [subtype, type] : subtypes)
    {
        values.emplace_back(subtype);
        // The key is read from Types_V2, so the type must be registered before its subtypes. With
        // "Keys" stored under key 7, the pair ("Grand", "Keys") gives the row ("Grand", "7").
        values.emplace_back(GetTypeKey(database, type));
    }
    ExecuteRowGroups(database, "INSERT OR IGNORE INTO Subtypes_V2 (name,type_key) VALUES ", 2, values);
}

void LookupTables::InsertPacks(Database& database, const std::set<std::pair<std::string, bool>>& packs)
{
    SqlValues values;
    for (const auto& [name, factory] : packs)
    {
        values.emplace_back(name);
        // The flag is stored as 1 or 0; the batch writer looks packs up by name together with the
        // text "1" or "0".
        values.emplace_back(static_cast<int64_t>(factory ? 1 : 0));
    }
    ExecuteRowGroups(database, "INSERT OR IGNORE INTO Packs (name,factory) VALUES ", 2, values);
}

void LookupTables::InsertCharacteristicsTypes(
    Database& database, const std::map<std::string, std::vector<std::string>>& characteristics)
{
    SqlValues values;
    for (const auto& [type, names] : characteristics)
    {
        // A type without names is not registered, and LacksCharacteristics skips such a type in
        // the same way.
        if (names.empty())
            continue;
        std::string key = GetCharacteristicsTypeKey(database, type);
        if (key.empty())
        {
            // This insert can't wait for the grouped one below: the characteristics need the key
            // SQLite gives the type, which the second lookup fetches.
            database.executeValues("INSERT OR IGNORE INTO Characteristics_Types (name) VALUES (?)", {type}, nullptr,
                                   nullptr);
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

void LookupTables::InsertLookupValues(Database& database, const ScanLookupValues& values)
{
    InsertInstruments(database, values.mInstruments);
    InsertTypesV2(database, values.mTypesV2);
    InsertLegacyTypes(database, values.mLegacyTypes);
    // Must follow InsertTypesV2, whose rows supply the type keys.
    InsertSubtypes(database, values.mSubtypes);
    InsertSoundDesigners(database, values.mSoundDesigners);
    InsertPacks(database, values.mPacks);
    InsertCharacteristicsTypes(database, values.mCharacteristics);
    InsertTagNames(database, values.mTags);
}

std::string LookupTables::GetTypeKey(Database& database, const std::string& type)
{
    static const std::string kSql = "SELECT key_id FROM Types_V2 WHERE name = ?";
    std::string key;
    if (type.empty())
        return key;
    if (mHooks.IsBrowserConnection(database))
        return mHooks.LookUpText(kSql, {type});
    database.ExecuteText(kSql, &key, {type});
    return key;
}

// Unlike GetTypeKey, this reads on the given connection even when it is the browser's. An empty
// type gives an empty key without a query.
std::string LookupTables::GetCharacteristicsTypeKey(Database& database, const std::string& type)
{
    std::string key;
    if (!type.empty())
        database.ExecuteText("SELECT key_id FROM Characteristics_Types WHERE name = ?", &key, {type});
    return key;
}

namespace
{
// When nothing matches, the row stays as constructed, the same answer VariationSnapshot::Find
// gives for a pair it knows to be absent.
SVariationRow LookUpVariation(Database& database, int32_t index, uint32_t instrument)
{
    SVariationRow row;
    database.executeValues("SELECT key_id,name FROM Variations WHERE variation_idx = ? AND instrument_id = ?",
                           {static_cast<int64_t>(index), static_cast<int64_t>(instrument)}, &ReadVariationRow, &row);
    return row;
}

// Key 0 inserts, a stored row with another name is renamed, and an equal name writes nothing. For
// the name "Soft", {12, "Old"} updates row 12 and {12, "Soft"} is left alone. Renaming in place
// keeps the key that preset rows refer to.
void WriteVariation(Database& database, const SVariationRow& row, const std::string& name, int32_t index,
                    uint32_t instrument)
{
    if (row.mKey != 0 && row.mName != name)
        database.executeValues("UPDATE Variations SET name = ? WHERE key_id = ?", {name, static_cast<int64_t>(row.mKey)},
                               nullptr, nullptr);
    else if (row.mKey == 0)
        database.executeValues("INSERT OR IGNORE INTO Variations (name, variation_idx, instrument_id) VALUES (?, ?, ?)",
                               {name, static_cast<int64_t>(index), static_cast<int64_t>(instrument)}, nullptr, nullptr);
}

// An integer column's text as SQLite compares it with a bound integer; nullopt for NULL or
// a text that is no integer (such a row never equals one).
std::optional<int64_t> ExactInteger(const std::optional<std::string>& text)
{
    if (!text)
        return std::nullopt;
    char* end = nullptr;
    const long long value = std::strtoll(text->c_str(), &end, 10);
    // Printing the value back refuses texts that parse but are not the plain decimal form: "12"
    // passes, "007" and "+5" do not. A number too large for strtoll is clamped, so it prints
    // differently and is refused too.
    if (text->empty() || *end != '\0' || std::to_string(value) != *text)
        return std::nullopt;
    return value;
}
} // namespace

// Settles the index as well as the name: an instrument without a variation list has the single
// index 0 under its own name, so 5 becomes 0 there. With a list of three names, 2 is accepted,
// while 3 and -1 return false.
bool VariationName(int32_t& index, uint32_t instrument, std::string& name)
{
    name = JuceKelvoraLib::GetInstrumentName(instrument);
    const SInstrumentVariation* variation = FindInstrumentVariation(instrument);
    if (variation == nullptr)
        index = 0;
    else if (index >= 0 && static_cast<size_t>(index) < variation->mNames.size())
        name = variation->mNames[static_cast<size_t>(index)];
    else
        return false;
    return true;
}

VariationSnapshot::VariationSnapshot(Database& database)
{
    Database::Rows rows;
    // A failed read leaves the snapshot incomplete, and Find then vouches for nothing.
    mComplete = database.ExecuteRows("SELECT key_id, name, variation_idx, instrument_id FROM Variations", {}, rows) == 0;
    for (const auto& row : rows)
    {
        const std::optional<int64_t> index = row.size() == 4 ? ExactInteger(row[2]) : std::nullopt;
        const std::optional<int64_t> instrument = row.size() == 4 ? ExactInteger(row[3]) : std::nullopt;
        if (!index || !instrument || !row[0])
        {
            // One unusable row makes Find answer nullopt for every pair, which sends the callers
            // back to single lookups.
            mComplete = false;
            continue;
        }
        SEntry& entry = mEntries[{*index, *instrument}];
        // Rows sharing a pair overwrite each other in mRow; the count lets Find notice.
        ++entry.mCount;
        entry.mRow.mKey = std::atoi(row[0]->c_str());
        // As the row reader sees the text: up to its first NUL.
        entry.mRow.mName = row[1] ? std::string(row[1]->c_str()) : std::string();
    }
}

// Callers must keep the two empty answers apart: nullopt means "ask the database", a default row
// means "known to be absent", on which WriteVariation inserts.
std::optional<SVariationRow> VariationSnapshot::Find(int32_t index, uint32_t instrument) const
{
    if (!mComplete)
        return std::nullopt;
    const auto found = mEntries.find({index, static_cast<int64_t>(instrument)});
    if (found == mEntries.end())
        return SVariationRow();
    // With duplicates, the snapshot can't tell which row the query would end on, so it leaves the
    // choice to the query.
    if (found->second.mCount != 1)
        return std::nullopt;
    return found->second.mRow;
}

int LookupTables::GetVariationKey(Database& database, int32_t index, uint32_t instrument, bool insert)
{
    std::string name;
    // An index outside the instrument's list gets key 1, as in the batch writer's variationKey.
    if (!VariationName(index, instrument, name))
        return 1;
    const SVariationRow row = LookUpVariation(database, index, instrument);
    if (insert)
        WriteVariation(database, row, name, index, instrument);
    return row.mKey;
}

void LookupTables::RunVariationsPass(Database& database)
{
    // Each pair is visited once and its writes touch its own row only: one read of the table
    // stands for a lookup per pair (each a scan of the table).
    const VariationSnapshot snapshot(database);
    // The index is taken by value because VariationName may change it.
    const auto registerPair = [&](int32_t index, uint32_t instrument) {
        std::string name;
        if (!VariationName(index, instrument, name))
            return;
        const std::optional<SVariationRow> known = snapshot.Find(index, instrument);
        // The table is queried only where the snapshot gives no answer; a pair known to be absent
        // goes straight to the insert.
        WriteVariation(database, known ? *known : LookUpVariation(database, index, instrument), name, index,
                       instrument);
    };
    for (uint32_t instrument = 0; instrument < kInstrumentCount; ++instrument)
    {
        const SInstrumentVariation* variation = FindInstrumentVariation(instrument);
        if (variation == nullptr)
        {
            // Registers the instrument's own name under index 0, the index VariationName settles
            // on for it.
            registerPair(0, instrument);
            continue;
        }
        for (size_t j = 0; j < variation->mNames.size(); ++j)
            registerPair(static_cast<int32_t>(j), instrument);
    }
}
} // namespace JuceKelvoraLib
