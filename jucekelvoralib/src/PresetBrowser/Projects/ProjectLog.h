#pragma once

// The projects' log lines: category "internal", shown to nobody (the popups tell the user).

#include "basictools/Log.h"
#include "basictools/Singleton.h"

#include <string>

namespace JuceKelvoraLib
{
inline void LogProject(int level, const std::string& text)
{
    CSingleton<CLog>::Instance()->Log("internal", level, text);
}
} // namespace JuceKelvoraLib
