#pragma once

// The rows of the preset database as text, one row a line: the table's name, then its
// columns in order, each after a tab; "\N" stands for NULL. A row of a table the database
// lacks is skipped; missing columns are NULL and extra ones dropped.

#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"

#include <string>
#include <vector>

namespace VexoFuzz
{
// The tables of the database, in the order sqlite_master lists them.
std::vector<std::string> DatabaseTables(JuceKelvoraLib::Database& database);

// Every row of every table.
std::string DumpDatabaseRows(JuceKelvoraLib::Database& database);

// Empties every table, then inserts the rows of the text (a row the schema refuses is
// skipped), in one transaction.
void ReplaceDatabaseRows(JuceKelvoraLib::Database& database, const std::string& text);
} // namespace VexoFuzz
