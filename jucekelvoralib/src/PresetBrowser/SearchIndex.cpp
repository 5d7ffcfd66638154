/*
 * Keeps a trigram table of preset names and comments in step with Preset_Id and fills a temporary
 * table with what a search matches. PrepareSearchIndex builds the table, its triggers and the tag
 * index in one transaction. A row in Status silences the triggers; whoever adds it must finish
 * with a rebuild or with EndSearchIndexBatch, which take it out again. FillSearchFound picks its
 * SQL by the pattern's shape and that row, so a search doesn't rely on a stale index. Index and
 * scan compare texts passed through the same macro, which keeps their answers alike.
 */
#include "jucekelvoralib/src/PresetBrowser/SearchIndex.h"

#include "jucekelvoralib/src/PresetBrowser/DatabaseLog.h"
#include "jucekelvoralib/src/PresetBrowser/SqlValueGroups.h"

#include <array>

namespace JuceKelvoraLib
{
namespace
{
// The texts as the search compares them.
#define VEXO_SEARCH_TEXT(column) "REPLACE(LOWER(" column "), ' ', '')"

// These must match the names inside kTriggers: the completeness check and the drop go by this
// list, so a trigger missing here would survive DropTriggers and make the next CREATE TRIGGER
// fail.
const std::array<const char*, 3> kTriggerNames = {"Preset_Search_Insert", "Preset_Search_Update",
                                                   "Preset_Search_Delete"};

// The literal repeats kPausedRow, since a trigger's text takes no bound values. If the two differ,
// a pause no longer silences the triggers.
#define VEXO_NOT_PAUSED "NOT EXISTS (SELECT 1 FROM Status WHERE name = 'search_index_paused')"

// An INSERT OR REPLACE of Preset_Id fires no delete trigger: the insert clears its key first.
// While a bulk write has paused the index the triggers do nothing; the index is filled again
// whole afterwards.
const std::array<const char*, 3> kTriggers = {
    "CREATE TRIGGER Preset_Search_Insert AFTER INSERT ON Preset_Id WHEN " VEXO_NOT_PAUSED " BEGIN "
    "DELETE FROM Preset_Search WHERE rowid = new.key_id; "
    "INSERT INTO Preset_Search (rowid, name, comment) VALUES (new.key_id, " VEXO_SEARCH_TEXT(
        "new.name") ", " VEXO_SEARCH_TEXT("new.comment") "); END",
    "CREATE TRIGGER Preset_Search_Update AFTER UPDATE OF key_id, name, comment ON Preset_Id WHEN " VEXO_NOT_PAUSED
    " AND (old.key_id IS NOT new.key_id OR old.name IS NOT new.name OR old.comment IS NOT new.comment) BEGIN "
    "DELETE FROM Preset_Search WHERE rowid = old.key_id; "
    "INSERT INTO Preset_Search (rowid, name, comment) VALUES (new.key_id, " VEXO_SEARCH_TEXT(
        "new.name") ", " VEXO_SEARCH_TEXT("new.comment") "); END",
    "CREATE TRIGGER Preset_Search_Delete AFTER DELETE ON Preset_Id WHEN " VEXO_NOT_PAUSED " BEGIN "
    "DELETE FROM Preset_Search WHERE rowid = old.key_id; END"};
#undef VEXO_NOT_PAUSED

// Ends without a WHERE so that EndSearchIndexBatch can append one and fill only chosen rows.
const char* const kFillIndex = "INSERT INTO Preset_Search (rowid, name, comment) SELECT key_id, " VEXO_SEARCH_TEXT(
    "name") ", " VEXO_SEARCH_TEXT("comment") " FROM Preset_Id";
const char* const kPausedRow = "search_index_paused";

size_t CountSchemaRows(Database& database, const char* type, const char* name)
{
    return database.ExecuteCount("SELECT COUNT(*) FROM sqlite_master WHERE type = ? AND name = ?",
                                 {std::string(type), std::string(name)});
}

// Looks for the objects by name only, not at their text or rows. A changed trigger definition
// under an old name therefore passes as complete and isn't rebuilt.
bool IndexComplete(Database& database)
{
    if (CountSchemaRows(database, "table", kSearchIndexTable) == 0 ||
        CountSchemaRows(database, "index", "Preset_Tags_Tag") == 0)
        return false;
    for (const char* trigger : kTriggerNames)
        if (CountSchemaRows(database, "trigger", trigger) == 0)
            return false;
    return true;
}

int DropTriggers(Database& database)
{
    for (const char* trigger : kTriggerNames)
        if (const int result = database.execute(std::string("DROP TRIGGER IF EXISTS ") + trigger, nullptr, nullptr))
            return result;
    return 0;
}

// Runs inside the caller's transaction, because a failure halfway leaves the triggers dropped or
// the table empty until it is rolled back. The triggers go first, as CREATE TRIGGER has no IF NOT
// EXISTS here, and come back last, after the fill and the end of the pause.
int BuildIndex(Database& database)
{
    if (const int result = DropTriggers(database))
        return result;
    for (const char* sql :
         {// The tags a search finds lead to their presets without a scan of every link.
          "CREATE INDEX IF NOT EXISTS Preset_Tags_Tag ON Preset_Tags (tag_key)",
          "DROP TABLE IF EXISTS Preset_Search",
          "CREATE VIRTUAL TABLE Preset_Search USING fts5(name, comment, tokenize = 'trigram')", kFillIndex})
        if (const int result = database.execute(sql, nullptr, nullptr))
            return result;
    if (const int result =
            database.executeValues("DELETE FROM Status WHERE name = ?", {std::string(kPausedRow)}, nullptr, nullptr))
        return result;
    for (const char* sql : kTriggers)
        if (const int result = database.execute(sql, nullptr, nullptr))
            return result;
    return 0;
}
} // namespace

bool HasFullTextSearch(Database& database)
{
    return database.IsLoaded() && database.ExecuteCount("SELECT sqlite_compileoption_used('ENABLE_FTS5')") == 1;
}

bool PrepareSearchIndex(Database& database)
{
    if (!database.IsLoaded() || CountSchemaRows(database, "table", "Preset_Id") == 0)
        return false;
    const bool available = HasFullTextSearch(database);
    // A pause row left by a write that never ended makes a complete index count as stale, so it is
    // rebuilt below.
    if (available && IndexComplete(database) && !SearchIndexPaused(database))
        return true;
    // With no FTS5 and no triggers there is nothing to remove, so no write transaction is opened.
    if (!available && CountSchemaRows(database, "trigger", kTriggerNames[0]) == 0 &&
        CountSchemaRows(database, "trigger", kTriggerNames[1]) == 0 &&
        CountSchemaRows(database, "trigger", kTriggerNames[2]) == 0)
        return false;
    Database::Transaction transaction(database);
    if (!transaction.IsOpen())
        return false;
    // Triggers left in place without FTS5 would make writes to Preset_Id fail, as they touch a
    // table whose module is missing.
    const int result = available ? BuildIndex(database) : DropTriggers(database);
    if (result != 0 || transaction.Commit() != 0)
    {
        LogDatabase(CLog::kError, "The search index could not be made (", result, "): the search scans the presets");
        return false;
    }
    return available;
}

bool SearchIndexKept(Database& database)
{
    // One trigger can speak for all three, since they are created and dropped together within a
    // transaction.
    return CountSchemaRows(database, "trigger", kTriggerNames[0]) != 0;
}

bool SearchIndexPaused(Database& database)
{
    return database.ExecuteCount("SELECT COUNT(*) FROM Status WHERE name = ?", {std::string(kPausedRow)}) != 0;
}

int PauseSearchIndex(Database& database)
{
    return database.executeValues("INSERT OR REPLACE INTO Status (name, value, timestamp) VALUES (?, '1', '0')",
                                  {std::string(kPausedRow)}, nullptr, nullptr);
}

bool ResumeSearchIndex(Database& database)
{
    if (!SearchIndexPaused(database))
        return true;
    Database::Transaction transaction(database);
    if (!transaction.IsOpen())
        return false;
    // Made again rather than emptied: FTS5 deletes row by row, reading each row's words.
    return BuildIndex(database) == 0 && transaction.Commit() == 0;
}

bool PauseSearchIndexForBatch(Database& database)
{
    if (!SearchIndexKept(database) || SearchIndexPaused(database))
        return false;
    return PauseSearchIndex(database) == 0;
}

// Both lists go out in groups when there are more keys than one statement can bind, and every
// delete precedes the first insert. A key whose preset is gone loses its row and gains none. Keys
// should be distinct: a duplicate in a later group would insert the same rowid twice. An empty
// list still ends the pause.
int EndSearchIndexBatch(Database& database, const SqlValues& keys)
{
    // What the triggers would have done: a row's old words out, its current ones in.
    if (const int result = ExecuteInList(database, "DELETE FROM Preset_Search WHERE rowid IN (", keys, ")"))
        return result;
    if (const int result = ExecuteInList(database, std::string(kFillIndex) + " WHERE key_id IN (", keys, ")"))
        return result;
    return database.executeValues("DELETE FROM Status WHERE name = ?", {std::string(kPausedRow)}, nullptr, nullptr);
}

// Counts characters, not bytes, by skipping UTF-8 continuation bytes. For "%ab_cde%" the run
// restarts at each wildcard and reaches 3 at "e", so the answer is true; "%ab_cd%" never gets past
// 2.
bool SearchIndexNarrows(const std::string& pattern)
{
    size_t run = 0;
    for (const char c : pattern)
    {
        if (c == '%' || c == '_')
            run = 0;
        else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && ++run >= 3)
            return true;
    }
    return false;
}

bool SearchIndexAnswers(const std::string& pattern)
{
    size_t bytes = 0;
    size_t characters = 0;
    // Judges the run that just ended. "ab" has 2 bytes and passes; "éa" has 3 bytes but 2
    // characters and fails; "éab" has 4 bytes and 3 characters and passes. An empty run passes
    // too.
    const auto runFits = [&] { return bytes < 3 || characters >= 3; };
    for (const char c : pattern)
    {
        if (c == '%' || c == '_')
        {
            if (!runFits())
                return false;
            bytes = characters = 0;
            continue;
        }
        ++bytes;
        // UTF-8 continuation bytes start no character.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++characters;
    }
    // The last run has no wildcard after it, so it is judged here.
    return runFits();
}

// The pattern is bound as given. The compared texts hold no blanks, so a pattern with a blank in
// it matches nothing, and one without % at its ends must match a whole text. The temporary table
// is reused on its connection and emptied first, so each search replaces the previous one's
// result.
int FillSearchFound(Database& database, const std::string& pattern)
{
    for (const char* sql : {"CREATE TEMP TABLE IF NOT EXISTS search_found (key_id INTEGER PRIMARY KEY, rank INTEGER)",
                            "DELETE FROM temp.search_found"})
        if (const int result = database.execute(sql, nullptr, nullptr))
            return result;
    // A pattern with no run of three characters narrows nothing through the trigrams: one
    // pass over the presets' own columns costs less than a walk of the whole index. It also
    // takes the patterns the index would answer wrong.
    const bool narrows = SearchIndexAnswers(pattern) && SearchIndexNarrows(pattern) && !SearchIndexPaused(database);
    // A preset can turn up several times, by name, by comment and once per matching tag; GROUP BY
    // with MIN keeps one row with its best rank. Found by name and by two tags, it yields ranks 1,
    // 3 and 3 and is stored with 1, which also keeps the primary key unique.
    return database.executeValues(
        narrows ? "INSERT INTO temp.search_found (key_id, rank) SELECT key_id, MIN(rank) FROM ("
                  "SELECT rowid AS key_id, 1 AS rank FROM Preset_Search WHERE name LIKE ?1 "
                  "UNION ALL SELECT rowid, 2 FROM Preset_Search WHERE comment LIKE ?1 "
                  "UNION ALL SELECT pt.preset_key, 3 FROM Preset_Tags pt WHERE pt.tag_key IN "
                  "(SELECT key_id FROM Tags WHERE " VEXO_SEARCH_TEXT("name") " LIKE ?1)) GROUP BY key_id"
                : "INSERT INTO temp.search_found (key_id, rank) SELECT key_id, MIN(rank) FROM ("
                  "SELECT key_id, CASE WHEN " VEXO_SEARCH_TEXT("name") " LIKE ?1 THEN 1 ELSE 2 END AS rank "
                  "FROM Preset_Id WHERE " VEXO_SEARCH_TEXT("name") " LIKE ?1 OR " VEXO_SEARCH_TEXT(
                      "comment") " LIKE ?1 "
                  "UNION ALL SELECT pt.preset_key, 3 FROM Preset_Tags pt WHERE pt.tag_key IN "
                  "(SELECT key_id FROM Tags WHERE " VEXO_SEARCH_TEXT("name") " LIKE ?1)) GROUP BY key_id",
        {pattern}, nullptr, nullptr);
}
#undef VEXO_SEARCH_TEXT
} // namespace JuceKelvoraLib
