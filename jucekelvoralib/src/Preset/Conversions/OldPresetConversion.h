#pragma once

#include <cstdint>
#include <string>

namespace JuceKelvoraLib
{
struct PresetData;

// Version texts compare byte by byte as plain strings, not numerically: "0.90.10.B" is
// older than "0.90.5.B".
bool IsVersionNotNewer(const std::string& version, const std::string& bound);
bool IsVersionOlder(const std::string& version, const std::string& bound);

// Brings a just-read record up to date for the record itself (slot 0) or its n-th slot
// identity. Always true; throws std::out_of_range for a slot beyond the slot identities
// and for an algorithm-selecting instrument whose record lacks its "Algorithm" value.
bool ConvertPresetFromOldVersion(PresetData& preset, unsigned slot);

// The load-time sequence: types and old-version rules of the record, then of every slot.
void ConvertPresetAndSlots(PresetData& preset);

// Moves the ids first..last held by "__Mapped__" entries onto internal ids 0..last-first.
void RemapMappedParameterIds(PresetData& preset, uint32_t first, uint32_t last);
} // namespace JuceKelvoraLib
