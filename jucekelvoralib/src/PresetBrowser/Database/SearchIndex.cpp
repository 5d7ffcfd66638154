#include "jucekelvoralib/src/PresetBrowser/Database/SearchIndex.h"

#include "jucekelvoralib/src/PresetBrowser/Database/DatabaseLog.h"
#include "jucekelvoralib/src/PresetBrowser/Database/SqlValueGroups.h"

#include <array>
#include <cstdlib>
#include <limits>
#include <variant>

namespace JuceKelvoraLib
{
namespace
{
// The texts as the search compares them.
#define VEXO_SEARCH_TEXT(column) "REPLACE(LOWER(" column "), ' ', '')"

// Names and comments apart: a phrase then walks the trigrams of its own column only, and the
// column a preset is found by is its rank. Case kept: a case-folding index would match
// letters beyond ASCII that LIKE tells apart, and its phrases could not stand for LIKE. No
// column sizes: nothing ranks by them, and each write would keep one row more per index.
#define VEXO_NAME_INDEX "Preset_Name_Search"
#define VEXO_COMMENT_INDEX "Preset_Comment_Search"
constexpr bool SameText(const char* a, const char* b)
{
    return *a == *b && (*a == '\0' || SameText(a + 1, b + 1));
}
static_assert(SameText(VEXO_NAME_INDEX, kNameSearchTable) && SameText(VEXO_COMMENT_INDEX, kCommentSearchTable));
const std::array<const char*, 2> kIndexTables = {kNameSearchTable, kCommentSearchTable};
const std::array<const char*, 2> kCreateIndexes = {
    "CREATE VIRTUAL TABLE " VEXO_NAME_INDEX " USING fts5(name, tokenize = 'trigram case_sensitive 1', columnsize = 0)",
    "CREATE VIRTUAL TABLE " VEXO_COMMENT_INDEX
    " USING fts5(comment, tokenize = 'trigram case_sensitive 1', columnsize = 0)"};
// The one index of both columns that folded case, made by earlier versions.
const char* const kEarlierIndex = "Preset_Search";

const std::array<const char*, 3> kTriggerNames = {"Preset_Search_Insert", "Preset_Search_Update",
                                                   "Preset_Search_Delete"};

#define VEXO_NOT_PAUSED "NOT EXISTS (SELECT 1 FROM Status WHERE name = 'search_index_paused')"
// A preset without a comment has no row in the comments' index: it holds no trigram.
#define VEXO_INSERT_ROWS                                                                                            \
    "INSERT INTO " VEXO_NAME_INDEX " (rowid, name) VALUES (new.key_id, " VEXO_SEARCH_TEXT("new.name") "); "        \
    "INSERT INTO " VEXO_COMMENT_INDEX " (rowid, comment) SELECT new.key_id, " VEXO_SEARCH_TEXT(                     \
        "new.comment") " WHERE " VEXO_SEARCH_TEXT("new.comment") " != ''; "
#define VEXO_DELETE_ROWS(key)                                                                                       \
    "DELETE FROM " VEXO_NAME_INDEX " WHERE rowid = " key "; DELETE FROM " VEXO_COMMENT_INDEX " WHERE rowid = " key "; "

// An INSERT OR REPLACE of Preset_Id fires no delete trigger: the insert clears its key first.
// While a bulk write has paused the index the triggers do nothing; the index is filled again
// whole afterwards.
const std::array<const char*, 3> kTriggers = {
    "CREATE TRIGGER Preset_Search_Insert AFTER INSERT ON Preset_Id WHEN " VEXO_NOT_PAUSED
    " BEGIN " VEXO_DELETE_ROWS("new.key_id") VEXO_INSERT_ROWS "END",
    "CREATE TRIGGER Preset_Search_Update AFTER UPDATE OF key_id, name, comment ON Preset_Id WHEN " VEXO_NOT_PAUSED
    " AND (old.key_id IS NOT new.key_id OR old.name IS NOT new.name OR old.comment IS NOT new.comment)"
    " BEGIN " VEXO_DELETE_ROWS("old.key_id") VEXO_INSERT_ROWS "END",
    "CREATE TRIGGER Preset_Search_Delete AFTER DELETE ON Preset_Id WHEN " VEXO_NOT_PAUSED
    " BEGIN " VEXO_DELETE_ROWS("old.key_id") "END"};
#undef VEXO_NOT_PAUSED
#undef VEXO_INSERT_ROWS
#undef VEXO_DELETE_ROWS

// Each ends in a condition, which a batch extends with its keys.
const std::array<const char*, 2> kFillIndexes = {
    "INSERT INTO " VEXO_NAME_INDEX " (rowid, name) SELECT key_id, " VEXO_SEARCH_TEXT(
        "name") " FROM Preset_Id WHERE true",
    "INSERT INTO " VEXO_COMMENT_INDEX " (rowid, comment) SELECT key_id, " VEXO_SEARCH_TEXT(
        "comment") " FROM Preset_Id WHERE " VEXO_SEARCH_TEXT("comment") " != ''"};
const char* const kPausedRow = "search_index_paused";

// The highest key an index holds a row of, read from the copy of its texts FTS5 keeps;
// the largest key when that cannot be read.
int64_t HighestIndexedKey(Database& database, const char* table)
{
    std::string text;
    if (database.ExecuteText(std::string("SELECT COALESCE(max(id), 0) FROM ") + table + "_content", &text) != 0 ||
        text.empty())
        return std::numeric_limits<int64_t>::max();
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    return *end == '\0' ? value : std::numeric_limits<int64_t>::max();
}

size_t CountSchemaRows(Database& database, const char* type, const char* name)
{
    return database.ExecuteCount("SELECT COUNT(*) FROM sqlite_master WHERE type = ? AND name = ?",
                                 {std::string(type), std::string(name)});
}

// Compared by their text: an index or trigger of an earlier form is made again.
bool SchemaRowIs(Database& database, const char* name, const char* sql)
{
    return database.ExecuteCount("SELECT COUNT(*) FROM sqlite_master WHERE name = ? AND sql = ?",
                                 {std::string(name), std::string(sql)}) != 0;
}

bool IndexComplete(Database& database)
{
    if (CountSchemaRows(database, "index", "Preset_Tags_Tag") == 0)
        return false;
    for (size_t i = 0; i < kIndexTables.size(); ++i)
        if (!SchemaRowIs(database, kIndexTables[i], kCreateIndexes[i]))
            return false;
    for (size_t i = 0; i < kTriggerNames.size(); ++i)
        if (!SchemaRowIs(database, kTriggerNames[i], kTriggers[i]))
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

int BuildIndex(Database& database)
{
    if (const int result = DropTriggers(database))
        return result;
    // The tags a search finds lead to their presets without a scan of every link.
    std::vector<std::string> statements = {"CREATE INDEX IF NOT EXISTS Preset_Tags_Tag ON Preset_Tags (tag_key)",
                                           std::string("DROP TABLE IF EXISTS ") + kEarlierIndex};
    for (size_t i = 0; i < kIndexTables.size(); ++i)
    {
        statements.push_back(std::string("DROP TABLE IF EXISTS ") + kIndexTables[i]);
        statements.push_back(kCreateIndexes[i]);
        statements.push_back(kFillIndexes[i]);
    }
    for (const std::string& sql : statements)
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

// ?1 the phrases, ?2 the run (exact) or the LIKE pattern.
std::string FoundThroughIndex(bool exact)
{
    const std::string check = exact ? "" : " LIKE ?2";
    return "INSERT INTO temp.search_found (key_id, rank) SELECT * FROM ("
           "SELECT rowid AS key_id, 1 AS rank FROM " VEXO_NAME_INDEX " WHERE " VEXO_NAME_INDEX " MATCH ?1" +
           (exact ? "" : " AND name" + check) +
           " UNION ALL SELECT rowid, 2 FROM " VEXO_COMMENT_INDEX " WHERE " VEXO_COMMENT_INDEX " MATCH ?1" +
           (exact ? "" : " AND comment" + check) +
           " UNION ALL SELECT pt.preset_key, 3 FROM Preset_Tags pt WHERE pt.tag_key IN "
           "(SELECT key_id FROM Tags WHERE " +
           // instr rather than LIKE where it can: SQLite prepares a statement again whenever a
           // LIKE pattern bound in it changes.
           (exact ? "instr(" VEXO_SEARCH_TEXT("name") ", ?2) > 0" : VEXO_SEARCH_TEXT("name") + check) +
           // "WHERE true" tells SQLite that ON CONFLICT is the upsert's, not a join's.
           ")) WHERE true ON CONFLICT (key_id) DO UPDATE SET rank = MIN(rank, excluded.rank)";
}

// ?1 the LIKE pattern, over the texts as each index holds them (FTS5 keeps a copy of its
// rows' texts in the table "<index>_content", column c0): no text is lowered again.
std::string ScanOfIndexedTexts()
{
    return "INSERT INTO temp.search_found (key_id, rank) SELECT * FROM ("
           "SELECT id AS key_id, 1 AS rank FROM " VEXO_NAME_INDEX "_content WHERE c0 LIKE ?1"
           " UNION ALL SELECT id, 2 FROM " VEXO_COMMENT_INDEX "_content WHERE c0 LIKE ?1"
           " UNION ALL SELECT pt.preset_key, 3 FROM Preset_Tags pt WHERE pt.tag_key IN "
           "(SELECT key_id FROM Tags WHERE " VEXO_SEARCH_TEXT("name") " LIKE ?1)"
           ") WHERE true ON CONFLICT (key_id) DO UPDATE SET rank = MIN(rank, excluded.rank)";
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
    if (available && IndexComplete(database) && !SearchIndexPaused(database))
        return true;
    if (!available && CountSchemaRows(database, "trigger", kTriggerNames[0]) == 0 &&
        CountSchemaRows(database, "trigger", kTriggerNames[1]) == 0 &&
        CountSchemaRows(database, "trigger", kTriggerNames[2]) == 0)
        return false;
    Database::Transaction transaction(database);
    if (!transaction.IsOpen())
        return false;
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

int FillPausedSearchIndex(Database& database)
{
    if (!SearchIndexPaused(database))
        return 0;
    for (size_t i = 0; i < kIndexTables.size(); ++i)
    {
        // Empty already after a pause on an empty library: nothing is read back.
        if (const int result = database.execute(std::string("DELETE FROM ") + kIndexTables[i], nullptr, nullptr))
            return result;
        if (const int result = database.execute(kFillIndexes[i], nullptr, nullptr))
            return result;
    }
    return database.executeValues("DELETE FROM Status WHERE name = ?", {std::string(kPausedRow)}, nullptr, nullptr);
}

bool PauseSearchIndexForBatch(Database& database)
{
    if (!SearchIndexKept(database) || SearchIndexPaused(database))
        return false;
    return PauseSearchIndex(database) == 0;
}

int EndSearchIndexBatch(Database& database, const SqlValues& keys, std::optional<int64_t> highestBefore)
{
    // What the triggers would have done: a row's old words out, its current ones in. Looking
    // for the old words of a row that has none costs about as much as writing the new ones:
    // the batch's new rows are left out of the removal when the index holds no key as high.
    SqlValues stored;
    if (highestBefore)
        for (const SqlValue& key : keys)
            if (!std::holds_alternative<int64_t>(key) || std::get<int64_t>(key) <= *highestBefore)
                stored.push_back(key);
    for (size_t i = 0; i < kIndexTables.size(); ++i)
    {
        const bool onlyStored = highestBefore && HighestIndexedKey(database, kIndexTables[i]) <= *highestBefore;
        if (const int result = ExecuteInList(database, std::string("DELETE FROM ") + kIndexTables[i] + " WHERE rowid IN (",
                                             onlyStored ? stored : keys, ")"))
            return result;
        if (const int result = ExecuteInList(database, std::string(kFillIndexes[i]) + " AND key_id IN (", keys, ")"))
            return result;
    }
    return database.executeValues("DELETE FROM Status WHERE name = ?", {std::string(kPausedRow)}, nullptr, nullptr);
}

SSearchIndexQuery SearchIndexQuery(const std::string& pattern)
{
    SSearchIndexQuery query;
    size_t runs = 0;
    bool anyCharacter = false;
    std::string run;
    size_t characters = 0;
    const auto endRun = [&] {
        if (characters >= 3)
        {
            // Inside a phrase only the double quote means something: doubled, it stands for itself.
            std::string phrase = "\"";
            for (const char c : run)
                phrase += c == '"' ? std::string("\"\"") : std::string(1, c);
            query.mPhrases += (query.mPhrases.empty() ? "" : " AND ") + phrase + "\"";
        }
        if (!run.empty())
        {
            ++runs;
            query.mRun = run;
        }
        run.clear();
        characters = 0;
    };
    for (const char c : pattern)
    {
        if (c == '%' || c == '_')
        {
            anyCharacter = anyCharacter || c == '_';
            endRun();
            continue;
        }
        run += c;
        // UTF-8 continuation bytes start no character.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++characters;
    }
    const bool openEnd = !run.empty();
    endRun();
    // "%run%": the texts that hold the run, nothing else.
    query.mExact = runs == 1 && !anyCharacter && !openEnd && !query.mPhrases.empty() && pattern.front() == '%';
    if (!query.mExact)
        query.mRun.clear();
    return query;
}

int FillSearchFound(Database& database, const std::string& pattern)
{
    for (const char* sql : {"CREATE TEMP TABLE IF NOT EXISTS search_found (key_id INTEGER PRIMARY KEY, rank INTEGER)",
                            "DELETE FROM temp.search_found"})
        if (const int result = database.execute(sql, nullptr, nullptr))
            return result;
    const SSearchIndexQuery query = SearchIndexQuery(pattern);
    const bool paused = SearchIndexPaused(database);
    // A pattern with no run of three characters narrows nothing through the trigrams: one
    // pass over the texts the indexes keep costs less than a walk of the whole index, and
    // several times less than lowering and joining every preset's name and comment again.
    if (query.mPhrases.empty() && !paused)
    {
        // Failed (an FTS5 that keeps its texts otherwise), the caller runs the search without
        // the index.
        static const std::string scanTexts = ScanOfIndexedTexts();
        return database.executeValues(scanTexts, {pattern}, nullptr, nullptr);
    }
    if (paused)
        return database.executeValues(
            "INSERT INTO temp.search_found (key_id, rank) SELECT key_id, MIN(rank) FROM ("
            "SELECT key_id, CASE WHEN " VEXO_SEARCH_TEXT("name") " LIKE ?1 THEN 1 ELSE 2 END AS rank "
            "FROM Preset_Id WHERE " VEXO_SEARCH_TEXT("name") " LIKE ?1 OR " VEXO_SEARCH_TEXT("comment") " LIKE ?1 "
            "UNION ALL SELECT pt.preset_key, 3 FROM Preset_Tags pt WHERE pt.tag_key IN "
            "(SELECT key_id FROM Tags WHERE " VEXO_SEARCH_TEXT("name") " LIKE ?1)) GROUP BY key_id",
            {pattern}, nullptr, nullptr);
    // Each column's index asked once; a key found twice keeps its lower rank (an upsert costs
    // less than a GROUP BY's sort). With one run the phrase is the answer and no text is read
    // back; with wildcards between runs the phrases find the rows that may match, LIKE tells.
    static const std::string exact = FoundThroughIndex(true);
    static const std::string checked = FoundThroughIndex(false);
    return database.executeValues(query.mExact ? exact : checked, {query.mPhrases, query.mExact ? query.mRun : pattern},
                                  nullptr, nullptr);
}
#undef VEXO_SEARCH_TEXT
#undef VEXO_NAME_INDEX
#undef VEXO_COMMENT_INDEX
} // namespace JuceKelvoraLib
