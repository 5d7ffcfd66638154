#pragma once

// Log helpers shared by the preset file operations: category "preset", the
// "Unit:line [ Operation ] " header and the quoted path form.

#include "basictools/Log.h"

#include <string>

namespace JuceKelvoraLib
{
template <class... Args>
void LogPreset(int level, const Args&... values)
{
    CSingleton<CLog>::Instance()->Log("preset", level, values...);
}

// unit + ":" + line + " [ " + operation + " ] "
std::string PresetLogHeader(const char* unit, int line, const char* operation);

// The path in double quotes, "&" written before every double quote or "&" inside.
std::string QuotePresetPath(const std::string& path);
} // namespace JuceKelvoraLib

#define PRESET_LOG_HEADER(operation) ::JuceKelvoraLib::PresetLogHeader("PresetData", __LINE__, operation)
