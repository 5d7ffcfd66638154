#pragma once

// The preset database as the preset loader uses it: one SQL statement at a time, with its
// values bound to the statement's "?" placeholders (never spliced into the text).

#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class IPresetDatabase
{
public:
    // Called once per result row with the column count, the column texts and the column
    // names; a non-zero answer stops the statement.
    using RowCallback = int (*)(void* context, int columnCount, char** texts, char** names);

    virtual ~IPresetDatabase() = default;

    // Runs one statement with parameters bound in order to its placeholders and answers its
    // SQLite result code; a failure is logged by the database itself. callback may be null.
    virtual int execute(const std::string& sql, const std::vector<std::string>& parameters, RowCallback callback,
                        void* context) = 0;
};

// The single-column row callback: for a row of exactly one column it stores that column's
// text into the std::string given as context (a later row replaces an earlier one).
int StoreSingleColumn(void* context, int columnCount, char** texts, char** names);
} // namespace JuceKelvoraLib
