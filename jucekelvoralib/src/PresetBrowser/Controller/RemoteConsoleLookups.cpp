// The remote console's lookups: presets by exact name for loading, and the completion of
// preset, pack and instrument names. Every text the console sends is a bound value; "%" and
// "_" in a prefix keep their LIKE meaning.

#include "jucekelvoralib/src/PresetBrowser/Controller/RemoteConsoleLookups.h"
#include "jucekelvoralib/src/PresetBrowser/Database/SqlValueGroups.h"

#include <algorithm>
#include <cstdlib>

namespace JuceKelvoraLib
{
namespace
{
// The three lookups that take an instrument key clear their output, return if that key is not one
// of the browser's, then build one SQL fragment piece by piece and run it with ExecuteFragment.
// ListInstrumentNames takes no key and limits its rows to the browser's keys instead. A fragment
// carries its text and bound values together, so each condition brings its own placeholders and
// values as it is appended. The row callbacks receive the caller's vector as an untyped pointer
// and append to it.
int ReadRemotePresetRow(void* param, int columnCount, char** texts, char** /*names*/)
{
    // A row lacking the path or the key is passed over with the same zero as a row that was added.
    if (columnCount < 2 || texts[0] == nullptr || texts[1] == nullptr)
        return 0;
    // The cast holds only if the query was started with a vector of RemotePresetMatch. The key
    // arrives as text: "12" becomes 12, and text without leading digits becomes 0.
    static_cast<std::vector<RemotePresetMatch>*>(param)->push_back(
        {texts[0], static_cast<int32_t>(std::strtol(texts[1], nullptr, 10))});
    return 0;
}

// Takes each non-null column as one entry, so the queries using it select a single column. The
// pointer must be to a vector of strings.
int ReadTextColumns(void* param, int columnCount, char** texts, char** /*names*/)
{
    for (int i = 0; i < columnCount; ++i)
        if (texts[i] != nullptr)
            static_cast<std::vector<std::string>*>(param)->emplace_back(texts[i]);
    return 0;
}

bool IsShownOrAny(const std::vector<std::string>& keys, int32_t instrumentKey)
{
    // The keys are kept as text, so the number is compared in its decimal form: 7 finds "7" but
    // not "07". Key 0 passes even when the list is empty.
    return instrumentKey == 0 || std::find(keys.begin(), keys.end(), std::to_string(instrumentKey)) != keys.end();
}

// The one key asked for, or all of the browser's.
std::vector<std::string> KeysToList(const std::vector<std::string>& keys, int32_t instrumentKey)
{
    return instrumentKey != 0 ? std::vector<std::string>{std::to_string(instrumentKey)} : keys;
}

// "?, ?" for the browser's keys, each bound.
SSqlFragment KeyList(const std::vector<std::string>& keys)
{
    // The placeholder count and the values come from the same list, so they cannot drift apart.
    return SSqlFragment(Placeholders(keys.size()), SqlValues(keys.begin(), keys.end()));
}
} // namespace

void RemoteConsoleLookups::FindPresetForRemoteLoad(std::vector<RemotePresetMatch>& matches,
                                                      const std::string& presetName, const std::string& packName,
                                                      int32_t instrumentKey)
{
    // Cleared before the key is checked, so a refused key leaves an empty answer and not the
    // previous one.
    matches.clear();
    const std::vector<std::string>& keys = mConsoleModel.mInstrumentKeys;
    if (!IsShownOrAny(keys, instrumentKey))
        return;
    // The inner join leaves out presets whose pack has no row in Packs, even when no pack name is
    // given.
    SSqlFragment query("SELECT pi.file_path, pi.instrument_key FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = "
                       "pi.pack WHERE pi.name=?",
                       {presetName});
    // An empty pack name means any pack, so one preset name can bring several matches.
    if (!packName.empty())
        query += SSqlFragment(" AND p.name=? ", {packName});
    if (instrumentKey != 0)
        query += " AND pi.instrument_key=" + std::to_string(instrumentKey);
    else
        query += " AND pi.instrument_key IN (" + KeyList(keys) + ")";
    // The query has no ORDER BY: callers cannot count on the order of several matches.
    ExecuteFragment(mConsoleModel.mDatabase, query, &ReadRemotePresetRow, &matches);
}

void RemoteConsoleLookups::ListPresetNames(std::vector<std::string>& names, const std::string& prefix,
                                              const std::string& packName, int32_t instrumentKey)
{
    names.clear();
    const std::vector<std::string>& keys = mConsoleModel.mInstrumentKeys;
    if (!IsShownOrAny(keys, instrumentKey))
        return;
    // The prefix "Ba" is bound as "Ba%", and an empty prefix as "%", which matches any name.
    // DISTINCT lists a name once even if several packs hold it.
    SSqlFragment query("SELECT DISTINCT pi.name FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack WHERE "
                       "pi.name LIKE ?",
                       {prefix + "%"});
    if (!packName.empty())
        query += SSqlFragment(" AND p.name=? ", {packName});
    query += " AND " +
             mConditions.GetInstrumentCondition(KeysToList(keys, instrumentKey), true) +
             " ORDER BY pi.name";
    ExecuteFragment(mConsoleModel.mDatabase, query, &ReadTextColumns, &names);
}

void RemoteConsoleLookups::ListPackNames(std::vector<std::string>& names, const std::string& prefix,
                                            const std::string& presetName, int32_t instrumentKey)
{
    names.clear();
    const std::vector<std::string>& keys = mConsoleModel.mInstrumentKeys;
    if (!IsShownOrAny(keys, instrumentKey))
        return;
    // The join yields one row per preset, which DISTINCT folds into one per pack name. A pack
    // without presets is not offered.
    SSqlFragment query("SELECT DISTINCT p.name FROM Packs p INNER JOIN Preset_Id pi ON pi.pack = p.key_id WHERE "
                       "p.name LIKE ?",
                       {prefix + "%"});
    if (!presetName.empty())
        query += SSqlFragment(" AND pi.name=? ", {presetName});
    query += " AND " +
             mConditions.GetInstrumentCondition(KeysToList(keys, instrumentKey), true) +
             " ORDER BY p.name";
    ExecuteFragment(mConsoleModel.mDatabase, query, &ReadTextColumns, &names);
}

void RemoteConsoleLookups::ListInstrumentNames(std::vector<std::string>& names, const std::string& prefix,
                                                  const std::string& presetName, const std::string& packName)
{
    names.clear();
    SSqlFragment query("SELECT DISTINCT i.name FROM Instruments i INNER JOIN Preset_Id pi ON i.key_id = "
                       "pi.instrument_key INNER JOIN Packs p ON p.key_id = pi.pack WHERE i.name LIKE ?",
                       {prefix + "%"});
    if (!presetName.empty())
        query += SSqlFragment(" AND pi.name=? ", {presetName});
    if (!packName.empty())
        query += SSqlFragment(" AND p.name=? ", {packName});
    // This closing condition is the only limit to the browser's own instruments here, as there is
    // no key to check beforehand.
    query += " AND i.key_id IN (" + KeyList(mConsoleModel.mInstrumentKeys) + ") ORDER BY i.name";
    ExecuteFragment(mConsoleModel.mDatabase, query, &ReadTextColumns, &names);
}
} // namespace JuceKelvoraLib
