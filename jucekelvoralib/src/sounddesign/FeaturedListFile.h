#pragma once

// The featured-list file as the sound-design window writes and reads it: a "rootnode" of
// "item" elements whose "path" is the preset's file relative to the preset root, the format
// the browser reads from "presets.featured.xml". Reading takes the first element and its
// child elements whatever their names; a path is only looked up in the database.

#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class PresetBrowserController;
}

namespace JuceKelvoraLib::SoundDesignManager
{
inline constexpr const char* kPresetNotFoundName = "Preset Not Found";

// The "path" values in document order; an element without one is left out, and a missing or
// empty file or one without an element gives none. A parse error throws, naming the file.
std::vector<std::string> ReadFeaturedListPaths(const std::string& file);
// "/" + instrument + "/Factory" or "/User" + "/" + pack + "/" + name.
std::string FeaturedListPath(const PresetDataId& preset);
// No declaration; false when the file cannot be written.
bool WriteFeaturedList(const std::string& file, const std::vector<PresetDataId>& presets);
// The database's record of root + path, or a record named kPresetNotFoundName.
PresetDataId FindFeaturedPreset(PresetBrowserController& browser, const std::string& root, const std::string& path);
} // namespace JuceKelvoraLib::SoundDesignManager
