#pragma once

// The ".info" side file of a factory preset: the user's favourite mark, kept outside the
// read-only factory file in the "FactoryEdit" tree.

#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include <filesystem>

namespace JuceKelvoraLib
{
// The folder four levels above the preset, "FactoryEdit", the preset's last four path
// components, ".info" appended to the last one.
std::filesystem::path GetFactoryModifiedInfoPath(const std::filesystem::path& presetPath);

// Sets id.mFavorite from the side file when it exists and reads; otherwise leaves it. Never throws.
void ReadFactoryModifiedInfo(const std::filesystem::path& presetPath, PresetDataId& id);

// Writes id.mFavorite into the side file, creating no folders; false when it could not be
// written. Logs nothing: the caller does.
bool WriteFactoryModifiedInfo(const std::filesystem::path& presetPath, const PresetDataId& id);
} // namespace JuceKelvoraLib
