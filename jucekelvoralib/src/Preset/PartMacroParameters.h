#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace JuceKelvoraLib
{
struct PresetData;

// (parameter-name prefix, display label) of part `part` of an instrument. Host multis
// (1, 50, 60) count parts from 1, part 0 being the whole preset; the multi-part
// instruments 4, 7, 13 and 26 count from 0; every other instrument has no prefixes.
std::pair<std::string, std::string> GetPartParameterPrefix(uint32_t part, uint32_t instrument);

// Removes every macro, macro-mapping and hardware-mapping value of one part (part 0: the
// unprefixed ones). True when something was removed.
bool RemoveMacroParametersForSlot(PresetData& preset, int32_t part);
} // namespace JuceKelvoraLib
