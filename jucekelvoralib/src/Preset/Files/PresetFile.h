#pragma once

// Preset files: writing with a read-back proof, reading with the load-time fix-ups, the
// fast identity read of library scans, and the place of a preset in the preset tree.

#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include <functional>
#include <istream>
#include <ostream>
#include <string>

namespace JuceKelvoraLib
{
// Writes the preset's archive into an open file. The default is SavePresetDataToStream.
using PresetStreamWriter = std::function<void(std::ostream& file, PresetData& preset)>;

// Writes the preset (NaN values become 0, metadata is refreshed) into a temporary file
// beside path, reads it back and compares it with the record, and only then renames it over
// path. False, with path untouched and no temporary file left, when anything fails.
// Throws std::filesystem::filesystem_error when the parent folder cannot be created.
bool WritePresetFile(const std::string& path, PresetData& preset);
bool WritePresetFile(const std::string& path, PresetData& preset, const PresetStreamWriter& writer);

// check: name and pack follow the file's name and folder; ignored: has no effect;
// convert: the load-time conversion of older presets. The record is left as far as it was
// read when the answer is false.
bool ReadPresetFile(const std::string& path, PresetData& preset, bool checkAgainstFileSystem,
                    bool ignored, bool convert);

// What a read does with a user preset whose stored names differ from its place.
enum class EStoredNames
{
    kRewrite,
    // The names follow the place in memory only: the file stays as it is.
    kKeepFile,
};

// Reads only the identity, then fixes its name and pack from the file's place, applies a
// factory preset's ".info" side file and the type conversion.
bool ReadPresetId(const std::string& path, PresetDataId& id, EStoredNames names = EStoredNames::kRewrite);

// Makes the identity's name the file's name and its pack the folder's name. A user preset
// whose stored names differ is rewritten with the new names (proved, atomically, and only
// when the file did not change meanwhile); a factory preset only in memory. Never throws:
// a failed rewrite is logged and the read goes on.
void CheckPresetDataAgainstFileSystem(const std::string& path, PresetDataId& id,
                                      EStoredNames names = EStoredNames::kRewrite);

// base / "Factory" or "User" / pack / name; "" when pack or name cannot be a file name.
std::string GetPresetPackFolderName(const PresetDataId& id, const std::string& base);

// The stream's whole content. Throws std::runtime_error "Failed to read file." when it
// delivers less than its size.
std::string ReadFileToString(std::istream& stream);

// "presets.featured.xml"
std::string GetFeaturedPresetsFileName();
} // namespace JuceKelvoraLib
