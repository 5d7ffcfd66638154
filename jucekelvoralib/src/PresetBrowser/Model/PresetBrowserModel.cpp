/*
 * Brings the preset database file to a usable schema and records the known instruments in it.
 * ApplySchemaVersionRule reads the version number stored in the file and decides between creating
 * tables, replacing an obsolete file after copying it, or leaving the tables alone; both indexes
 * are prepared last, on whatever tables then exist. CreateTables and CheckTablesComplete use that
 * same stored number to request another attempt at a later start. AddInstruments works on the
 * Instruments table, so the tables have to be there before it registers rows.
 */
#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserModel.h"

#include "jucekelvoralib/src/PresetBrowser/Database/DatabaseLog.h"
#include "jucekelvoralib/src/PresetBrowser/Database/LinkIndexes.h"
#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserTexts.h"
#include "jucekelvoralib/src/PresetBrowser/Database/PresetDatabaseSchema.h"
#include "jucekelvoralib/src/PresetBrowser/Database/SearchIndex.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentLookups.h"

#include "basictools/Exception.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace JuceKelvoraLib
{
PresetBrowserModel::PresetBrowserModel(const std::string& databasePath)
    : PresetBrowserModel(databasePath, SDatabaseOptions())
{
}

// The path is kept beside the opened database because KeepObsoleteCopy derives the copy's name
// from it. No table is read or created here.
PresetBrowserModel::PresetBrowserModel(const std::string& databasePath, SDatabaseOptions options)
    : mDatabase(databasePath, std::move(options)), mDatabasePath(databasePath)
{
}

bool PresetBrowserModel::CreateTables()
{
    Database::Transaction transaction(mDatabase);
    if (!transaction.IsOpen())
    {
        // The version stays as it was: a file of version 0 is filled at the next start.
        LogDatabase(CLog::kError, "CreateTables: the transaction could not begin (", transaction.GetBeginResult(),
                    "), no table created");
        return false;
    }
    bool committed = false;
    try
    {
        for (const STableDefinition& table : GetPresetDatabaseTables())
        {
            LogDatabase(CLog::kNotice, "Creating table ", table.mName, " : ");
            // A failing statement is logged and the loop goes on, so a commit can succeed with a
            // table missing; CheckTablesComplete looks for that afterwards.
            const int result = mDatabase.execute(table.mCreate, nullptr, nullptr);
            LogDatabase(CLog::kNotice, result == 0 ? "-> success" : "-> fail");
        }
        mDatabase.execute("PRAGMA user_version = " + std::to_string(kDatabaseSchemaVersion), nullptr, nullptr);
        committed = transaction.Commit() == 0;
    }
    catch (const std::runtime_error&)
    {
        // The transaction's guard rolls back.
        LogDatabase(CLog::kNotice, "-> fail");
        throw;
    }
    CheckTablesComplete();
    return committed;
}

void PresetBrowserModel::CheckTablesComplete()
{
    // Without a loaded database the list of present tables would stay empty and the first table
    // would be reported missing.
    if (!mDatabase.IsLoaded())
        return;
    std::vector<std::string> present;
    mDatabase.ExecuteList("SELECT name FROM sqlite_master WHERE type = ?", &present, {std::string("table")});
    for (const STableDefinition& table : GetPresetDatabaseTables())
        if (std::find(present.begin(), present.end(), table.mName) == present.end())
        {
            // Version 35 would keep the gap for good: version 0 fills it at the next start.
            LogDatabase(CLog::kError, "CreateTables: table ", table.mName,
                        " is missing; the tables are created again at the next start");
            mDatabase.execute("PRAGMA user_version = 0", nullptr, nullptr);
            return;
        }
}

void PresetBrowserModel::ApplySchemaVersionRule()
{
    std::string text;
    mDatabase.ExecuteText("PRAGMA user_version", &text);
    // Empty or non-numeric text gives 0 and so takes the path that creates tables.
    const int version = std::atoi(text.c_str());
    if (version == 0)
        CreateTables();
    else if (version >= 1 && version <= kLastObsoleteSchemaVersion)
    {
        // The favourites and playlists of the old file survive in the copy.
        if (KeepObsoleteCopy(version) && mDatabase.ReCreateDatabase())
            CreateTables();
    }
    // Whatever the version says, a file whose count is 0 gets its tables, which also gives a
    // failed creation above a second try.
    if (mDatabase.ExecuteCount(kCountTables) == 0)
        CreateTables();
    mSearchIndexReady = PrepareSearchIndex(mDatabase);
    mLinkIndexesReady = PrepareLinkIndexes(mDatabase);
}

// Finds a free name for the copy: for version 12 the path gets ".v12.bak", then ".v12.1.bak",
// ".v12.2.bak" and so on up to 999. If all are taken the last one is returned, and VACUUM INTO
// fails on an existing file that is not empty.
std::string PresetBrowserModel::ObsoleteCopyPath(const std::string& databasePath, int version)
{
    const std::string base = databasePath + ".v" + std::to_string(version);
    std::string candidate = base + ".bak";
    for (int n = 1; std::filesystem::exists(candidate) && n < 1000; ++n)
        candidate = base + "." + std::to_string(n) + ".bak";
    return candidate;
}

bool PresetBrowserModel::KeepObsoleteCopy(int version)
{
    const std::string copy = ObsoleteCopyPath(mDatabasePath, version);
    // SQLite refuses VACUUM while a transaction is open on the connection, so this has to run
    // outside one. A false return stops the caller before it recreates the database.
    const int result = mDatabase.executeValues("VACUUM INTO ?", {copy}, nullptr, nullptr);
    if (result != 0)
    {
        LogDatabase(CLog::kError, "The database of version ", version, " is kept unchanged: no copy could be made at ",
                    copy);
        return false;
    }
    LogDatabase(CLog::kNotice, "Copy of the database of version ", version, " kept at ", copy);
    return true;
}

SInstrumentRecord PresetBrowserModel::LookUpCatalogue(const std::string& name)
{
    SInstrumentRecord record;
    // The full name takes precedence; the other name is tried when it finds nothing. If both fail,
    // the key stays kNoInstrument, which AddInstruments skips.
    record.mKey = FindInstrumentIdByFullName(name);
    if (record.mKey == kNoInstrument)
        record.mKey = FindInstrumentIdByName(name);
    record.mMajorVersion = GetInstrumentMajorVersion(record.mKey);
    record.mCategory = GetInstrumentCategory(record.mKey);
    return record;
}

void PresetBrowserModel::AddInstruments(const std::vector<std::string>& names, bool remember, bool registerRows)
{
    // Cleared before the empty check, so remembering an empty list forgets the earlier keys.
    if (remember)
        mInstrumentKeys.clear();
    if (names.empty())
        return;
    LogDatabase(CLog::kNotice, "Adding Instruments : ");
    for (const std::string& name : names)
    {
        const SInstrumentRecord record = mInstrumentLookup(name);
        if (record.mKey == kNoInstrument)
        {
            LogDatabase(CLog::kNotice, "No valid instrument id found for instrument: ", name);
            continue;
        }
        if (name.empty())
            throw CException("ERROR: Instrument name is not defined", "PresetBrowserModel", 441);
        if (record.mMajorVersion == 0)
            throw CException("ERROR: Instrument major version will never be 0", "PresetBrowserModel", 444);
        // The order matches the placeholders of both statements below. The version is stored as
        // text, so 5 becomes "5".
        const SqlValues row{static_cast<int64_t>(record.mKey), name, std::to_string(record.mMajorVersion),
                            record.mCategory};
        // Every instance registers its instruments at start: a row that holds these values
        // already is left alone, which spares each start a commit and its syncs.
        if (registerRows &&
            mDatabase.ExecuteCount("SELECT COUNT(*) FROM Instruments WHERE key_id = ? AND name = ? AND version = ? "
                                   "AND category_id = ?",
                                   row) == 0)
            mDatabase.executeValues("INSERT OR REPLACE INTO Instruments (key_id, name, version, category_id) "
                                    "VALUES (?, ?, ?, ?)",
                                    row, nullptr, nullptr);
        // Remembered even if no row was written; a name given twice adds its key twice.
        if (remember)
            mInstrumentKeys.push_back(std::to_string(record.mKey));
    }
    LogDatabase(CLog::kNotice, "-> success");
}
} // namespace JuceKelvoraLib
