#pragma once

// The full-text index of the presets' names and comments (SQLite's FTS5 with trigrams), kept
// current by triggers on Preset_Id, so every writer on every connection keeps it right. It
// holds the texts as the search compares them: lower case, blanks taken out. A library built
// without FTS5 gets no index, and the search runs its plain scan.

#include "jucekelvoralib/src/PresetBrowser/Database.h"

#include <string>

namespace JuceKelvoraLib
{
inline constexpr const char* kSearchIndexTable = "Preset_Search";
// Where one search's matched keys and ranks go, on the connection that searched.
inline constexpr const char* kSearchFoundTable = "temp.search_found";

// Whether the loaded library has FTS5.
bool HasFullTextSearch(Database& database);

// Makes the index and its triggers when one of them is missing, filled from Preset_Id in one
// transaction; without FTS5, takes the triggers away (the file stays writable; the index is
// made again once a library with FTS5 opens it). True when the index is there and current.
bool PrepareSearchIndex(Database& database);

// Whether the index can answer this LIKE pattern exactly. SQLite's trigram LIKE misses rows
// when a run between wildcards is shorter than three characters but three bytes or longer
// (a non-ASCII letter with another).
bool SearchIndexAnswers(const std::string& pattern);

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

// A batch of many rows in one transaction (the library scan's) pauses the triggers for its
// own statements and puts its rows into the index before it commits: no other connection
// sees the pause, and no rebuild holds the write lock afterwards. False, nothing paused, when
// there is no index to keep or it is paused already (then the rows wait for its rebuild).
bool PauseSearchIndexForBatch(Database& database);
// In the same transaction: the rows of these Preset_Id keys made current, the pause ended.
int EndSearchIndexBatch(Database& database, const SqlValues& keys);

// Whether a run between the pattern's wildcards is three characters long: the trigrams can
// narrow the search; a shorter pattern is compared with every preset's texts.
bool SearchIndexNarrows(const std::string& pattern);

// Fills kSearchFoundTable with the keys the pattern finds and their rank: 1 by name, 2 by
// comment, 3 by a tag, through the index when it answers the pattern and narrows it, by one
// pass over the presets otherwise. Answers the statements' first failure (0: filled).
int FillSearchFound(Database& database, const std::string& pattern);
} // namespace JuceKelvoraLib
