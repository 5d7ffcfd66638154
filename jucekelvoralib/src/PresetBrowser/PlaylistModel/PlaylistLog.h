#pragma once

// The playlist controller's log lines: category "internal", shown to nobody.

#include "basictools/Log.h"
#include "basictools/Singleton.h"

#include <string>

namespace JuceKelvoraLib
{
inline void LogPlaylistProblem(const std::string& text, int level = CLog::kError)
{
    CSingleton<CLog>::Instance()->Log("internal", level, text);
}
} // namespace JuceKelvoraLib
