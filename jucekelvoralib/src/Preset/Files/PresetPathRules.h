#pragma once

// Rules for the names that become folders and files of the preset tree. Pack and preset
// names arrive from preset files, host states and bundles, so none of them may climb out of
// the tree or name a second level.

#include <string>
#include <vector>

namespace JuceKelvoraLib
{
// False for an empty name, "." and "..", and for a name holding "/", "\" or NUL.
bool IsSafePresetPathComponent(const std::string& component);

// True when path lies strictly inside root, both taken lexically and, where the folders
// exist, with their symbolic links resolved.
bool IsPathInsideRoot(const std::string& root, const std::string& path);

// root + "/" + each component; "" when a component is unsafe or the result leaves root.
std::string JoinPresetPath(const std::string& root, const std::vector<std::string>& components);
} // namespace JuceKelvoraLib
