#pragma once

// The authoring conventions of one preset's metadata: flags, mode, type and subtype,
// designer, the template preset, pack membership, styles, the comment and how pack and
// preset names are written. Apart from trimming the comment it changes nothing.

#include "jucekelvoralib/src/sounddesign/PresetCheckResults.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace JuceKelvoraLib::SoundDesignManager
{
using AcceptedValues = std::map<std::string, std::vector<std::string>>;

// Comment findings (kinds 0, 1, 11, 12) go into the warnings, every other into the errors.
// The comment is trimmed in place. Sets *repaired for the factory, favourite and pack
// findings; never clears it. The designers are the product's list.
void CheckPresetMetadata(PresetCheckResultContainer& errors, PresetCheckResultContainer& warnings, PresetData& preset,
                         const AcceptedValues& subtypesByType, const AcceptedValues& stylesByCategory,
                         const std::vector<std::string>& validPacks, int32_t presetIndex, bool* repaired);

// The same against another designer list.
void CheckPresetMetadata(PresetCheckResultContainer& errors, PresetCheckResultContainer& warnings, PresetData& preset,
                         const AcceptedValues& subtypesByType, const AcceptedValues& stylesByCategory,
                         const std::vector<std::string>& validPacks, int32_t presetIndex, bool* repaired,
                         const std::set<std::string>& designers);
} // namespace JuceKelvoraLib::SoundDesignManager
