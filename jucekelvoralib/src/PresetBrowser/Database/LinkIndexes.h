#pragma once

// The indexes of the preset links by their tag and by their characteristic: the value lists
// of the filter categories find, for each tag and characteristic, its first link to a preset
// the filter shows, instead of joining every link of every preset.

#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"

namespace JuceKelvoraLib
{
// Makes the indexes that are missing, in one transaction (a library made before them gains
// them once). True when both are there.
bool PrepareLinkIndexes(Database& database);
} // namespace JuceKelvoraLib
