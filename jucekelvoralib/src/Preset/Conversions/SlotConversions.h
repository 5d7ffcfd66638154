#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace JuceKelvoraLib
{
struct PresetData;

// Moves a single preset into slot 1 or 2 of a host multi (instrument 60) of the given mode,
// its values behind the slot's prefix. False, logged and unchanged for other slots.
bool ConvertPresetToQuodeckSlot(PresetData& preset, unsigned slot, int32_t mode);

// Replaces a host multi by the single held in one of its slots.
bool ConvertQuodeckSlotToPluginSingle(PresetData& preset, unsigned slot);

// Empties one slot of a host multi: identity, part fields and the slot's values.
bool RemoveSlot(PresetData& preset, unsigned slot);

// Keeps only the values of part x of a multi-part instrument, renamed to part y (parts
// counted from 0). Logged and unchanged when x equals y or the instrument has no parts.
void ConvertPresetChildXToChildY(PresetData& preset, int32_t x, int32_t y);

// Writes each identity's instrument version (own, slots, slot children) before a save.
void StampInstrumentVersions(const std::function<std::string(int32_t instrument)>& versionOf,
                             PresetData& preset);
} // namespace JuceKelvoraLib
