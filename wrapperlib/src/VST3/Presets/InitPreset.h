#pragma once

// The preset the controller starts with: one of the installed factory presets, found in the
// featured-presets list beside the presets or, failing that, in a factory bank folder.

#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include <string>

namespace WrapperLib
{
// The preset's path relative to presetRoot, or "" when none was found. An empty bank means
// no preference. Featured entries and bank names that would leave the tree are skipped.
std::string FindInitPresetPath(const std::string& presetRoot, const std::string& bankName);

// Reads and converts the found preset into initPreset; false (logged under "init") when no
// preset was found or it could not be read, initPreset then left as it was.
bool LoadInitPreset(const std::string& presetRoot, const std::string& bankName,
                    JuceKelvoraLib::PresetData& initPreset);
} // namespace WrapperLib
