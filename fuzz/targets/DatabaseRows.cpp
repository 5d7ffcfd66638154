/*
 * Turns the preset database's rows into text and loads such text back. Dumping and replacing both
 * start from the same table list, and table names reach the SQL only from that list, never from
 * the text. When loading, a line's first field merely selects a prepared INSERT, and its other
 * fields are bound as values.
 */
#include "DatabaseRows.h"

#include <cstddef>
#include <map>

namespace VexoFuzz
{
namespace
{
// This is two characters, a backslash and an N. An empty field is different: it loads as an empty
// string.
const char* const kNull = "\\N";

std::string Quoted(const std::string& table)
{
    return "`" + table + "`";
}

size_t ColumnCount(JuceKelvoraLib::Database& database, const std::string& table)
{
    JuceKelvoraLib::Database::Rows rows;
    database.ExecuteRows("SELECT name FROM pragma_table_info(?)", {table}, rows);
    return rows.size();
}

// The result has at least one field, even for an empty line, so callers may read fields[0]. Empty
// fields are kept: "a", tab, tab, "b" gives "a", "" and "b".
std::vector<std::string> SplitFields(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;)
    {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}
} // namespace

std::vector<std::string> DatabaseTables(JuceKelvoraLib::Database& database)
{
    JuceKelvoraLib::Database::Rows rows;
    database.ExecuteRows("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                         "ORDER BY rowid",
                         {}, rows);
    std::vector<std::string> tables;
    for (const auto& row : rows)
        if (!row.empty() && row[0])
            tables.push_back(*row[0]);
    return tables;
}

std::string DumpDatabaseRows(JuceKelvoraLib::Database& database)
{
    std::string text;
    for (const std::string& table : DatabaseTables(database))
    {
        JuceKelvoraLib::Database::Rows rows;
        // The rowid order keeps the dump of unchanged rows the same from call to call.
        database.ExecuteRows("SELECT * FROM " + Quoted(table) + " ORDER BY rowid", {}, rows);
        for (const auto& row : rows)
        {
            text += table;
            for (const auto& column : row)
                text += "\t" + (column ? *column : std::string(kNull));
            text += "\n";
        }
    }
    return text;
}

void ReplaceDatabaseRows(JuceKelvoraLib::Database& database, const std::string& text)
{
    const std::vector<std::string> tables = DatabaseTables(database);
    // Table -> its INSERT and column count.
    std::map<std::string, std::pair<std::string, size_t>> statements;
    for (const std::string& table : tables)
    {
        const size_t columns = ColumnCount(database, table);
        std::string sql = "INSERT INTO " + Quoted(table) + " VALUES (";
        for (size_t i = 0; i < columns; ++i)
            sql += i == 0 ? "?" : ", ?";
        // A table of three columns gets "VALUES (?, ?, ?)", so exactly three values must be bound
        // later.
        statements[table] = {sql + ")", columns};
    }
    // One commit for the whole replacement rather than one per row.
    database.execute("BEGIN", nullptr, nullptr);
    for (const std::string& table : tables)
        database.execute("DELETE FROM " + Quoted(table), nullptr, nullptr);
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        // The last line may lack its newline; start then moves past the end and the loop stops.
        if (end == std::string::npos)
            end = text.size();
        const std::vector<std::string> fields = SplitFields(text.substr(start, end - start));
        start = end + 1;
        const auto found = statements.find(fields[0]);
        // An unknown table name is skipped here, and so is a blank line, whose first field is
        // empty.
        if (found == statements.end())
            continue;
        JuceKelvoraLib::SqlValues values;
        for (size_t i = 0; i < found->second.second; ++i)
        {
            // Field 0 is the table name, so column i is in field i + 1. With three columns, a line
            // holding the name and "x" binds "x", NULL, NULL; a fifth field would not be read.
            if (i + 1 < fields.size() && fields[i + 1] != kNull)
                values.emplace_back(fields[i + 1]);
            else
                values.emplace_back(nullptr);
        }
        database.executeValues(found->second.first, values, nullptr, nullptr);
    }
    database.execute("COMMIT", nullptr, nullptr);
}
} // namespace VexoFuzz
