#pragma once

// The factory presets the bundle ships, installed into the user's preset tree at the start:
// a file missing there is copied; a file there is kept (changed by the user or not) while it
// reads as a preset, and is the shipped one again, its damaged bytes kept beside it under a
// hidden name, once it does not.

#include <string>
#include <vector>

namespace JuceKelvoraLib
{
// The shipped files below the folder, as relative paths with "/" between components, sorted.
// Symbolic links are left out.
std::vector<std::string> ListShippedPresets(const std::string& shippedRoot);

// Copies each listed file that the preset root lacks or holds damaged (".name.damaged" beside it
// keeps the damaged bytes); answers how many were copied. A path
// with an unsafe component, a target that leaves the root or passes a symbolic link, and a
// failed copy are logged under "preset" and skipped.
int InstallShippedPresets(const std::string& shippedRoot, const std::string& presetRoot,
                          const std::vector<std::string>& relativePaths);
} // namespace JuceKelvoraLib
