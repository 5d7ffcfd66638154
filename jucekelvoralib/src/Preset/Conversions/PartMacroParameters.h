#pragma once

#include <cstdint>

namespace JuceKelvoraLib
{
struct PresetData;

// Removes every macro, macro-mapping and hardware-mapping value of one part (part 0: the
// unprefixed ones; the others by WrapperLib::GetPartParameterPrefix). True when something was removed.
bool RemoveMacroParametersForSlot(PresetData& preset, int32_t part);
} // namespace JuceKelvoraLib
