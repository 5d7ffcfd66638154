#pragma once

// The percentage a resolution's name or image-set name carries: its leading digits, the last
// character (the "%") left out.

#include <optional>
#include <string>

namespace JuceKelvoraLib::DeclarativeUI
{
// None when there are no leading digits, or for 0 or a value beyond a 32-bit int: no editor
// size can be computed from those.
std::optional<int> PercentageOf(const std::string& name);
} // namespace JuceKelvoraLib::DeclarativeUI
