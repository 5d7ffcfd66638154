/*
 * Splits long value lists over several statements so that one does not exceed the connection's
 * limit of bound values. Both runners stop at the first failure and return its code; statements
 * that ran before it are not undone here, so all-or-nothing needs a transaction around the call.
 */
#include "jucekelvoralib/src/PresetBrowser/Database/SqlValueGroups.h"

#include <algorithm>

namespace JuceKelvoraLib
{
std::string Placeholders(size_t count)
{
    std::string text;
    text.reserve(count * 3);
    for (size_t i = 0; i < count; ++i)
        text += i == 0 ? "?" : ", ?";
    return text;
}

// `values` holds whole rows, one after another, `columns` values each. With a limit of 999 and 4
// columns a statement takes 249 rows, so 600 rows run as 249, 249 and 102; a nonzero `keptRows`
// can only lower that number.
int ExecuteRowGroups(Database& database, const std::string& head, size_t columns, const SqlValues& values,
                     size_t keptRows)
{
    if (values.empty() || columns == 0)
        return 0;
    const size_t limit = static_cast<size_t>(std::max(1, database.GetBoundValueLimit()));
    size_t rowsPerStatement = std::max<size_t>(1, limit / columns);
    if (keptRows != 0)
        rowsPerStatement = std::min(rowsPerStatement, keptRows);
    const std::string group = "(" + Placeholders(columns) + ")";
    const auto statementOf = [&](size_t count) {
        std::string sql;
        sql.reserve(head.size() + count * (group.size() + 2));
        sql += head;
        for (size_t i = 0; i < count; ++i)
            sql.append(i == 0 ? "" : ", ").append(group);
        return sql;
    };
    const size_t rows = values.size() / columns;
    std::string full;
    for (size_t first = 0; first < rows; first += rowsPerStatement)
    {
        const size_t count = std::min(rowsPerStatement, rows - first);
        // The text for a full group is built once and reused; a shorter last group gets its own.
        if (count == rowsPerStatement && full.empty())
            full = statementOf(count);
        const int result = database.ExecuteValueRange(count == rowsPerStatement ? full : statementOf(count),
                                                      values.data() + first * columns, count * columns);
        if (result != 0)
            return result;
    }
    return 0;
}

// The leading values are bound first, so their "?" must stand in `head` before the list. The
// pieces run separately, which suits IN but not NOT IN, where a piece would act on the keys of the
// others.
int ExecuteInList(Database& database, const std::string& head, const SqlValues& list, const std::string& tail,
                  const SqlValues& leading)
{
    if (list.empty())
        return 0;
    const size_t limit = static_cast<size_t>(std::max(1, database.GetBoundValueLimit()));
    const size_t room = limit > leading.size() ? limit - leading.size() : 1;
    for (size_t first = 0; first < list.size(); first += room)
    {
        const size_t count = std::min(room, list.size() - first);
        SqlValues values = leading;
        values.insert(values.end(), list.begin() + static_cast<std::ptrdiff_t>(first),
                      list.begin() + static_cast<std::ptrdiff_t>(first + count));
        const int result = database.executeValues(head + Placeholders(count) + tail, values, nullptr, nullptr);
        if (result != 0)
            return result;
    }
    return 0;
}
} // namespace JuceKelvoraLib
