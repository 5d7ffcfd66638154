// The plug-in's preset manager: usage statistics and the sound-design switch.

#include "wrapperlib/src/VST3/Presets/PresetManager.h"

#include "jucekelvoralib/src/Preset/Files/PresetFolders.h"

#include "basictools/AtomicFileWriter.h"
#include "basictools/Log.h"

#include <cerrno>
#include <cstdlib>

namespace WrapperLib
{
namespace
{
void LogStatistic(const std::string& section, const std::string& property, const std::string& value)
{
    CLog& log = *CSingleton<CLog>::Instance();
    if (log.IsEnabled("stats", CLog::kInfo))
        log.Log("stats", CLog::kInfo, "[Section] ", section, " [Property] ", property, " : ", value);
}

// A counter that SetStatistic filled with anything but a decimal count starts again.
long long ReadCount(const std::string& text)
{
    if (text.empty())
        return 0;
    char* end = nullptr;
    errno = 0;
    const long long count = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || *end != '\0' || count < 0)
        return 0;
    return count;
}
} // namespace

void PresetManager::IncrementStatistic(const std::string& section, const std::string& property)
{
    std::map<std::string, std::string>& properties = mStatistics[section];
    const auto found = properties.find(property);
    const long long count = found == properties.end() ? 1 : ReadCount(found->second) + 1;
    std::string& value = properties[property];
    value = std::to_string(count);
    LogStatistic(section, property, value);
}

void PresetManager::SetStatistic(const std::string& section, const std::string& property, const std::string& value)
{
    mStatistics[section][property] = value;
    LogStatistic(section, property, value);
}

std::string PresetManager::GetSoundDesignMarkerPath()
{
    return JuceKelvoraLib::GetSoundDesignMarkerPath();
}

bool PresetManager::SetSoundDesignMode(bool on)
{
    // The switch changes only once its marker holds it: a marker cut short reads as on at the
    // next start, whose saves would then go into the factory banks.
    if (!WriteFileAtomically(GetSoundDesignMarkerPath(), on ? "1" : "0"))
        return false;
    mSoundDesignMode = on;
    return true;
}
} // namespace WrapperLib
