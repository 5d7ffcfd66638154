#pragma once

#include <string>

namespace JuceKelvoraLib
{
// The canonical absolute form of a preset file's path, as the database stores file paths;
// the path itself when it has none (for example a file that does not exist).
std::string CanonicalPresetPath(const std::string& path);
} // namespace JuceKelvoraLib
