#pragma once

#include <string>

namespace JuceKelvoraLib
{
struct PresetDataId;

// One-line description of an identity for preset log messages.
std::string ToLogString(const PresetDataId& id);
} // namespace JuceKelvoraLib
