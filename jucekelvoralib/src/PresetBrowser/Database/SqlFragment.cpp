/*
 * Joins conditions into a WHERE list and runs the finished fragment; text and values are appended
 * together, so the "?" marks keep matching their values by position.
 */
#include "jucekelvoralib/src/PresetBrowser/Database/SqlFragment.h"

namespace JuceKelvoraLib
{
void AppendSqlCondition(SSqlFragment& where, const SSqlFragment& condition)
{
    if (condition.empty())
        return;
    where += where.empty() ? " WHERE " : " AND ";
    where += condition;
}

int ExecuteFragment(Database& database, const SSqlFragment& query, IPresetDatabase::RowCallback callback, void* param)
{
    return database.executeValues(query.mText, query.mValues, callback, param);
}
} // namespace JuceKelvoraLib
