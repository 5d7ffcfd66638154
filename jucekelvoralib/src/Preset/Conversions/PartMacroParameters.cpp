/*
 * Deletes the macro and mapping entries of one part by building each possible name and erasing it
 * from the value or the text map. No map is searched by pattern, so the four limits and the name
 * pieces must match the names in the preset: an entry numbered above a limit stays. Names that are
 * absent are simply passed over.
 */
#include "jucekelvoralib/src/Preset/Conversions/PartMacroParameters.h"

#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include "enginelib/src/Params/PartParameterPrefix.h"

#include <string>

namespace JuceKelvoraLib
{
namespace
{
constexpr int kMacroCount = 4;
constexpr int kMappingCount = 36;
constexpr int kEnvelopePointCount = 32;
constexpr int kHardwareMappingCount = 20;
} // namespace

bool RemoveMacroParametersForSlot(PresetData& preset, int32_t part)
{
    const std::string prefix =
        part == 0 ? std::string()
                  : WrapperLib::GetPartParameterPrefix(part, preset.mId.mInstrumentIndex).mNamePrefix;
    bool removed = false;
    // The erase stands on the right of |=, which does not short-circuit, so it still runs once
    // removed is true.
    auto value = [&](const std::string& name) { removed |= preset.mValues.erase(prefix + name) > 0; };
    auto text = [&](const std::string& name) { removed |= preset.mStringValues.erase(prefix + name) > 0; };
    for (int i = 1; i <= kMacroCount; ++i)
    {
        const std::string macro = "Macro" + std::to_string(i);
        value("__" + macro);
        text("__" + macro + "_Name");
        for (int j = 1; j <= kMappingCount; ++j)
        {
            const std::string mapping = std::to_string(j);
            text(macro + "_Mapped" + mapping);
            // The mapping number follows the field, as in Macro2_Amount5, but precedes it for
            // envelopes, as in Macro2_Env5_PointX3.
            for (const char* field : {"_Amount", "_MinValue", "_MaxValue", "_BaseValue", "_TotalValue"})
                value(macro + field + mapping);
            const std::string envelope = macro + "_Env" + mapping;
            value(envelope + "_LastActivePointIndex");
            for (int k = 1; k <= kEnvelopePointCount; ++k)
            {
                value(envelope + "_PointX" + std::to_string(k));
                value(envelope + "_PointY" + std::to_string(k));
            }
        }
    }
    // Hardware mappings count from 0, so the names end in 0 to 19.
    for (int n = 0; n < kHardwareMappingCount; ++n)
    {
        text("__HW_Mapped__" + std::to_string(n));
        text("__Mapped__" + std::to_string(n));
    }
    return removed;
}
} // namespace JuceKelvoraLib
