#pragma once

// The identity members that travel as entries of its metadata map.

#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include <cstddef>

namespace JuceKelvoraLib
{
namespace PresetMetadata
{
// At most this many tags are taken from the "Tags" entry.
constexpr size_t kMaxTags = 100;

// Sets or removes each managed key from its member; other keys stay as they are.
void WriteMembersToMetadata(PresetDataId& id);

// Sets each managed member from its key (or its default when the key is absent). Throws
// std::invalid_argument or std::out_of_range for a numeric key that holds no 32-bit number.
void ReadMembersFromMetadata(PresetDataId& id);
} // namespace PresetMetadata
} // namespace JuceKelvoraLib
