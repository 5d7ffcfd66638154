/*
 * Splits long value lists over several SQL statements, so that none binds more values than the
 * database's limit as long as a single row, or the leading values plus one, fits. The groups run
 * in order and stop at the first failure; earlier groups stay applied unless the caller's
 * transaction undoes them.
 */
#include "jucekelvoralib/src/PresetBrowser/SqlValueGroups.h"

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

int ExecuteRowGroups(Database& database, const std::string& head, size_t columns, const SqlValues& values)
{
    if (values.empty() || columns == 0)
        return 0;
    const size_t limit = static_cast<size_t>(std::max(1, database.GetBoundValueLimit()));
    // With a limit of 999 and 4 columns, 249 rows fit, so 600 rows go out as 249, 249 and 102. The
    // minimum of one row keeps the loop advancing.
    const size_t rowsPerStatement = std::max<size_t>(1, limit / columns);
    const std::string group = "(" + Placeholders(columns) + ")";
    // Values must fill whole rows; a remainder is not written.
    const size_t rows = values.size() / columns;
    for (size_t first = 0; first < rows; first += rowsPerStatement)
    {
        const size_t count = std::min(rowsPerStatement, rows - first);
        std::string sql = head;
        for (size_t i = 0; i < count; ++i)
            sql += (i == 0 ? "" : ", ") + group;
        const SqlValues slice(values.begin() + static_cast<std::ptrdiff_t>(first * columns),
                              values.begin() + static_cast<std::ptrdiff_t>((first + count) * columns));
        const int result = database.executeValues(sql, slice, nullptr, nullptr);
        if (result != 0)
            return result;
    }
    return 0;
}

int ExecuteInList(Database& database, const std::string& head, const SqlValues& list, const std::string& tail,
                  const SqlValues& leading)
{
    if (list.empty())
        return 0;
    const size_t limit = static_cast<size_t>(std::max(1, database.GetBoundValueLimit()));
    // The leading values are bound again in each statement and so take up room: a limit of 999
    // with 2 of them leaves 997 list items.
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
