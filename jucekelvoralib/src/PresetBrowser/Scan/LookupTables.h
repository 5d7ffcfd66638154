#pragma once

// The lookup tables a scan registers (one statement per table) and the key lookups the row
// writer asks for, each on the connection it is given. A part the browser owns; what it asks
// of the browser comes through ILookupTableHooks.

#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"
#include "jucekelvoralib/src/PresetBrowser/Scan/LookupTableHooks.h"
#include "jucekelvoralib/src/PresetBrowser/Scan/ScanRecords.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace JuceKelvoraLib
{
class LookupTables
{
public:
    explicit LookupTables(ILookupTableHooks& hooks) : mHooks(hooks) {}
    LookupTables(const LookupTables&) = delete;
    LookupTables& operator=(const LookupTables&) = delete;

    void InsertInstruments(Database& database, const std::set<uint32_t>& indices);
    void InsertTypesV2(Database& database, const std::set<std::string>& names);
    void InsertLegacyTypes(Database& database, const std::set<std::string>& names);
    void InsertSubtypes(Database& database, const std::set<std::pair<std::string, std::string>>& subtypes);
    void InsertSoundDesigners(Database& database, const std::set<std::string>& names);
    void InsertPacks(Database& database, const std::set<std::pair<std::string, bool>>& packs);
    void InsertCharacteristicsTypes(Database& database,
                                    const std::map<std::string, std::vector<std::string>>& characteristics);
    void InsertTagNames(Database& database, const std::set<std::string>& names);
    // The lookup tables of one scan, in the order the preset rows need them.
    void InsertLookupValues(Database& database, const ScanLookupValues& values);
    int GetVariationKey(Database& database, int32_t index, uint32_t instrument, bool insert);
    std::string GetTypeKey(Database& database, const std::string& type);
    std::string GetCharacteristicsTypeKey(Database& database, const std::string& type);
    // Every instrument's variations registered, one read of the table for all of them.
    void RunVariationsPass(Database& database);

private:
    // On the browser's own connection the type key is looked up as the browser looks up the
    // edited preset's keys (the first lists' hand-over answers them).
    ILookupTableHooks& mHooks;
};
} // namespace JuceKelvoraLib
