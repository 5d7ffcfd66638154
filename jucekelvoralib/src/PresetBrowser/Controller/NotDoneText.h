#pragma once

// The one text of a preset operation the library could not do: which presets, what was not
// done, and that they are as they were.

#include <string>
#include <vector>

namespace JuceKelvoraLib
{
// "The preset "a" could not be <done>: ..." for one name, "The presets "a", "b" ..." for more.
std::string PresetsNotDoneText(const std::vector<std::string>& names, const std::string& done);
} // namespace JuceKelvoraLib
