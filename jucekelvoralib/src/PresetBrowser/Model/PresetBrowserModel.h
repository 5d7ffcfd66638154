#pragma once

// The data side of the preset browser: its database connection, the current results, the
// current preset and the instruments registered in the Instruments table. Used on the
// message thread; the update task opens its own Database on the same file.

#include "jucekelvoralib/src/PresetBrowser/Model/ResultEntries.h"
#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
// What the registration needs of an instrument name; key 0 when the catalogue lacks it.
struct SInstrumentRecord
{
    InstrumentId mKey = kNoInstrument;
    int64_t mMajorVersion = 0;
    int64_t mCategory = 0;
};

class PresetBrowserModel
{
public:
    using InstrumentLookup = std::function<SInstrumentRecord(const std::string& name)>;

    // Opens the browser's connection with the integrity check; throws DatabaseError when the
    // file cannot be opened.
    explicit PresetBrowserModel(const std::string& databasePath);
    PresetBrowserModel(const std::string& databasePath, SDatabaseOptions options);

    // Creates the tables that are missing and sets the schema version. False, with nothing
    // created, when the write transaction cannot begin, or when it did not commit.
    bool CreateTables();
    // The start-up rule: version 0 is filled, 1 to 34 are emptied (a copy kept beside
    // the file) and filled, newer ones are kept; a file without tables is filled.
    void ApplySchemaVersionRule();
    // Registers the instruments by full or short name. Throws CException for a catalogue
    // entry of major version 0, after the names before it were stored.
    // registerRows false: only the checks and the remembered keys, no statement.
    void AddInstruments(const std::vector<std::string>& names, bool remember, bool registerRows = true);

    // The catalogue by full name, then by short name.
    static SInstrumentRecord LookUpCatalogue(const std::string& name);
    void SetInstrumentLookup(InstrumentLookup lookup) { mInstrumentLookup = std::move(lookup); }

    // The copy kept of a file of an obsolete version: path + ".v<version>.bak", or the first
    // of ".v<version>.<n>.bak" that does not exist yet.
    static std::string ObsoleteCopyPath(const std::string& databasePath, int version);

    // The Status rows, on the connection given. GetStatus empties value and timestamp first;
    // 0 also when the row is missing. A timestamp that is no number reads as 0.
    static int GetStatus(Database& database, const std::string& name, std::string& value, uint64_t& timestamp);
    static int SetStatus(Database& database, const std::string& name, const std::string& value, int64_t now);
    // "UpdateCounter"'s value after `value`: the next number, "0" after no number.
    static std::string NextUpdateCounter(const std::string& value);
    // The time its write gives the counter: now, or past the last write's time (a value that
    // comes back, as an update's end writes "0", is still a change to an instance that saw it).
    static int64_t NextUpdateCounterTime(uint64_t before, int64_t now);
    // Raises "UpdateCounter" on this connection: the instances beside this one follow (0, or
    // the failed statement's code).
    static int RaiseUpdateCounter(Database& database, int64_t now);
    // The fifteen columns of the preset information query into an identity.
    static void ReadRowFromColumns(PresetDataId& id, char** texts);

    PresetDataId mCurrentPresetId;
    int32_t mSelectedIndex = -1;
    int32_t mPendingIndex = -1;
    ResultEntries mEntries;
    std::vector<std::string> mInstrumentKeys;
    std::string mCurrentPresetPath;
    Database mDatabase;
    std::string mDatabasePath;
    // The search index is there and kept current (the library has FTS5); the search scans
    // the presets otherwise.
    bool mSearchIndexReady = false;
    // The links are indexed by tag and by characteristic: the category lists look up each
    // value's first shown preset; without the indexes they join every link.
    bool mLinkIndexesReady = false;

private:
    bool KeepObsoleteCopy(int version);
    void CheckTablesComplete();

    InstrumentLookup mInstrumentLookup = &LookUpCatalogue;
};
} // namespace JuceKelvoraLib
