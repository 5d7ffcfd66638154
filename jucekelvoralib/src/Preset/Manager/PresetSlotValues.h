#pragma once

// Preparing a preset record for the parameters before a load, through the parameter wrapper.

#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class IPresetParamWrapper;
struct PresetData;

// Sets the instrument version text of the identity, of every slot entry and of every single
// entry to the wrapper's current version of its instrument. An instrument whose version is
// unknown (empty) keeps the text it has: an emptied version would make the old-version
// conversions run again on the next load.
void SetInstrumentVersions(IPresetParamWrapper& wrapper, PresetData& preset);

// Re-expresses the stored values of the listed parameters for the current versions, runs
// the slot's whole-preset conversion and then stamps the current versions. For a slot k >= 1
// whose slot entry exists without a name or a pack nothing is done.
void PrepareSlotValues(IPresetParamWrapper& wrapper, const std::vector<unsigned>& ids, PresetData& preset,
                       unsigned slot);

// The text before the last "_" when what follows it is a decimal integer, else the text.
std::string StripNumericSuffix(const std::string& text);
} // namespace JuceKelvoraLib
