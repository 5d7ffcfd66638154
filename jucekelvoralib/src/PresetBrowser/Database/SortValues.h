#pragma once

// A sort term of the result list and the value of one term of one row, compared and read as
// SQLite compares and hands them (the category tables' sort keys are such values too).

#include "jucekelvoralib/src/PresetBrowser/Database/SortSource.h"

#include "platform/sqlite/SqliteApi.h"

#include <cstdint>
#include <string>

namespace JuceKelvoraLib
{
struct SSortTerm
{
    std::string mExpression;
    bool mDescending = false;
    // Where the rows ordered beside the statement take the term's value.
    LeanRows::ESortSource mSource = LeanRows::ESortSource::kColumn;
};

struct SSortValue
{
    int mType = SQLITE_NULL;
    int64_t mInteger = 0;
    double mReal = 0.0;
    std::string mBytes;
};

// <0, 0, >0 as SQLite orders the two values under the BINARY collation.
int CompareSortValues(const SSortValue& left, const SSortValue& right);

// The column's value as the sort compares it.
void ReadSortValue(const PlatformSqlite::SSqliteApi& api, sqlite3_value* column, SSortValue& value);
} // namespace JuceKelvoraLib
