/*
 * Forwards the preset database's messages to the shared CLog instance, all under one category
 * name.
 */
#pragma once

#include "basictools/Log.h"

namespace JuceKelvoraLib
{
inline constexpr const char* kDatabaseLogCategory = "database";

template <class... Args>
void LogDatabase(int level, const Args&... values)
{
    CSingleton<CLog>::Instance()->Log(kDatabaseLogCategory, level, values...);
}
} // namespace JuceKelvoraLib
