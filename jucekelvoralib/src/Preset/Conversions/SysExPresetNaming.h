#pragma once

// The identity a preset decoded from a SysEx bank gets before it goes into the database.

#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include <cstddef>
#include <string>

namespace JuceKelvoraLib
{
// Pack bank + "_Sysex"; name "01 " ... (no number when the bank holds one preset) followed
// by the decoded name without the characters a file name cannot hold, or the file's name
// without extension when none is left; type "Keys", designer "SysEx", a Single of this
// instrument.
PresetDataId MakeSysExPresetId(const std::string& decodedName, std::size_t index, std::size_t count,
                               const std::string& bank, const std::string& file);
} // namespace JuceKelvoraLib
