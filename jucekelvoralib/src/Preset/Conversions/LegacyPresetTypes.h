#pragma once

namespace JuceKelvoraLib
{
struct PresetDataId;

// Brings the type, subtype, tags and characteristics of an identity written with the
// earlier vocabulary onto the current one. Always true; throws std::out_of_range for a
// variation index beyond the instrument's variation names.
bool ConvertPresetTypes(PresetDataId& id);
} // namespace JuceKelvoraLib
