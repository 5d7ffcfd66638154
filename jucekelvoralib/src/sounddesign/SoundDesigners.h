#pragma once

// The sound designers whose presets the metadata checks accept, compared exactly.

#include <set>
#include <string>

namespace JuceKelvoraLib::SoundDesignManager
{
const std::set<std::string>& GetSoundDesigners();
} // namespace JuceKelvoraLib::SoundDesignManager
