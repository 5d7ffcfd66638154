#pragma once

// File steps of the sample export and import of presets: the bundle path a sample travels
// under, numbered names, and whether a file on disk already holds a bundle entry's bytes.

#include "jucekelvoralib/src/Preset/Records/PresetData.h"
#include "jucekelvoralib/src/SampleBrowser/SampleExportInfo.h"

#include <cstddef>
#include <string>

namespace WrapperLib::SampleFileContents
{
// Numbered candidates end here: past it the name counts as not found.
constexpr int kMaxNumberedNames = 10000;

// "Factory" or "User", the sample's export sub-folder, the preset's pack and the file name;
// an empty part is skipped.
std::string BundlePath(const JuceKelvoraLib::PresetData& preset, const JuceKelvoraLib::SampleExportInfo& info,
                       std::size_t position, const std::string& fileName);

// The path with "_" and n before the extension of its last component: kick.wav, 2 gives
// kick_2.wav; a name without extension just gets the suffix.
std::string NumberedPath(const std::string& path, int n);

// The regular file holds exactly bytes: the sizes first, then the MD5 digests, the file
// streamed in blocks and never read whole. False when the file cannot be read.
bool SameContents(const std::string& file, const std::string& bytes);
} // namespace WrapperLib::SampleFileContents
