#pragma once

// File steps shared by the bundle export and import.

#include <string>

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
} // namespace PresetBundle
} // namespace JuceKelvoraLib
