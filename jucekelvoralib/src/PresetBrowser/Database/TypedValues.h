#pragma once

// A row's values read as the text reader reads them, from typed values: each value is taken
// once from its row (one lock of the connection) and read without one.

#include "platform/sqlite/SqliteApi.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace JuceKelvoraLib::TypedValues
{
inline const char* CString(const PlatformSqlite::SSqliteApi& api, sqlite3_value* value)
{
    const auto* text = reinterpret_cast<const char*>(api.mValueText(value));
    return text != nullptr ? text : "";
}

// atoi of the value's text; an integer is read as it is.
inline int32_t Number(const PlatformSqlite::SSqliteApi& api, sqlite3_value* value)
{
    switch (api.mValueType(value))
    {
    case SQLITE_INTEGER: return static_cast<int32_t>(api.mValueInt64(value));
    case SQLITE_NULL: return 0;
    default: return std::atoi(CString(api, value));
    }
}

inline bool IsOne(const PlatformSqlite::SSqliteApi& api, sqlite3_value* value)
{
    switch (api.mValueType(value))
    {
    case SQLITE_INTEGER: return api.mValueInt64(value) == 1;
    case SQLITE_NULL: return false;
    default: return std::strcmp(CString(api, value), "1") == 0;
    }
}

inline int64_t Key(const PlatformSqlite::SSqliteApi& api, sqlite3_value* value)
{
    switch (api.mValueType(value))
    {
    case SQLITE_INTEGER: return api.mValueInt64(value);
    case SQLITE_NULL: return 0;
    default: return std::atoll(CString(api, value));
    }
}
} // namespace JuceKelvoraLib::TypedValues
