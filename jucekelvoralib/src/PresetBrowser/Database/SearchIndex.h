#pragma once

// The full-text indexes of the presets' names and of their comments (SQLite's FTS5 with
// trigrams), kept current by triggers on Preset_Id, so every writer on every connection keeps
// them right. They hold the texts as the search compares them: lower case, blanks taken out.
// A library built without FTS5 gets no index, and the search runs its plain scan.

#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"

#include <cstdint>
#include <optional>
#include <string>

namespace JuceKelvoraLib
{
// The indexes' tables: the names', the comments'.
inline constexpr const char* kNameSearchTable = "Preset_Name_Search";
inline constexpr const char* kCommentSearchTable = "Preset_Comment_Search";
// Where one search's matched keys and ranks go, on the connection that searched.
inline constexpr const char* kSearchFoundTable = "temp.search_found";

// Whether the loaded library has FTS5.
bool HasFullTextSearch(Database& database);

// Makes the index and its triggers when one of them is missing, filled from Preset_Id in one
// transaction; without FTS5, takes the triggers away (the file stays writable; the index is
// made again once a library with FTS5 opens it). True when the index is there and current.
bool PrepareSearchIndex(Database& database);

// What the index is asked for one LIKE pattern. It holds the texts as they are (no case
// folded: they are lower case already, and SQLite's LIKE folds ASCII letters only), so a
// phrase of a literal run of the pattern matches exactly the texts that hold that run.
struct SSearchIndexQuery
{
    // The FTS5 query of the pattern's literal runs of three characters or more, one quoted
    // phrase each, joined by AND; empty when there is none: the trigrams narrow nothing.
    std::string mPhrases;
    // The pattern is one run between "%" wildcards: the phrase is the whole answer, and no
    // text is read back to compare it. mRun is that run.
    bool mExact = false;
    std::string mRun;
};
SSearchIndexQuery SearchIndexQuery(const std::string& pattern);

// A bulk write (the library scan's first pass over many files) pauses the index: kept row by
// row it would cost several times the write itself. The index is filled whole again when the
// write ends; until then, and after a write that never ended (filled at the next start), the
// search compares every preset's texts.
bool SearchIndexKept(Database& database);
bool SearchIndexPaused(Database& database);
// Inside the bulk write's first transaction.
int PauseSearchIndex(Database& database);
// In a transaction of its own; true when the index is current again.
bool ResumeSearchIndex(Database& database);
// Inside the caller's transaction (a first scan's last): a paused index, its triggers in
// place, emptied and filled from every row, the pause ended; 0 when it is current (or was not
// paused).
int FillPausedSearchIndex(Database& database);

// A batch of many rows in one transaction (the library scan's) pauses the triggers for its
// own statements and puts its rows into the index before it commits: no other connection
// sees the pause, and no rebuild holds the write lock afterwards. False, nothing paused, when
// there is no index to keep or it is paused already (then the rows wait for its rebuild).
bool PauseSearchIndexForBatch(Database& database);
// In the same transaction: the rows of these Preset_Id keys made current, the pause ended.
// The keys above `highestBefore` (the highest Preset_Id key when the batch began) are rows the
// batch added: they have no words to take out of an index that holds no key above it.
int EndSearchIndexBatch(Database& database, const SqlValues& keys, std::optional<int64_t> highestBefore = std::nullopt);

// Fills kSearchFoundTable with the keys the pattern finds and their rank: 1 by name, 2 by
// comment, 3 by a tag, through the index when the pattern has a run of three characters, by
// one pass over the texts the index keeps otherwise (over the presets themselves while the
// index is paused). Answers the statements' first failure (0: filled).
int FillSearchFound(Database& database, const std::string& pattern);
} // namespace JuceKelvoraLib
