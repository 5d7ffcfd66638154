#pragma once

// File steps shared by the bundle export and import.

#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include <string>
#include <vector>

namespace JuceKelvoraLib
{
namespace PresetBundle
{
// The whole content of a regular file; std::runtime_error when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// A stored destination: relative, non-empty, every component a plain name (no "." or "..").
bool IsPlainRelativePath(const std::string& path);

// Where an additional file of an import goes: below root for a relative path, the path
// itself for an absolute one already inside root; "" when it would leave root.
std::string MapIntoRoot(const std::string& root, const std::string& path);

// The records of the further files that travel, in order: each readable regular file with a
// plain relative travel name. The others are logged ("preset", under operation) and left out.
std::vector<FileToImport> CollectFilesToExport(const std::vector<FileToExport>& files, const std::string& operation);

// Writes one further file of an import below filesRoot (MapIntoRoot): no link at the
// target, no replacement of a different file (equal bytes count as written), atomically.
// False (logged) when refused or not written; a bare file name is logged and skipped.
bool WriteAdditionalFile(const FileToImport& file, const std::string& filesRoot);
} // namespace PresetBundle
} // namespace JuceKelvoraLib
