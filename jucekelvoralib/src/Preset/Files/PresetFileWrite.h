#pragma once

#include "jucekelvoralib/src/Preset/Files/PresetFile.h"

#include <functional>
#include <string>

namespace JuceKelvoraLib
{
// WritePresetFile whose last step, the rename, happens only while stillCurrent answers true
// (the background rewrite of a name must not replace a file saved meanwhile).
bool WritePresetFileIf(const std::string& path, PresetData& preset, const PresetStreamWriter& writer,
                       const std::function<bool()>& stillCurrent);

// True when the two records are equal for the read-back proof: identities, values within
// 0.00001 in single precision, texts, slot identities and slot children. Logs the first
// value that differs.
bool ArePresetsEqualAfterReadBack(const PresetData& read, const PresetData& written);
} // namespace JuceKelvoraLib
