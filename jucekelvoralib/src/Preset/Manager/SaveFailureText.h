#pragma once

// What the user is told when a preset save fails: which preset, and what of it is on disk.

#include <string>

namespace JuceKelvoraLib
{
// written: the new file is on disk, its row refused (the next scan lists it); existed: without
// the new file, the earlier one is there as it was.
std::string SaveFailureText(const std::string& name, bool written, bool existed);
} // namespace JuceKelvoraLib
