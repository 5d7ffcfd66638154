/*
 * Updates the parameter values of a preset saved by an older version, in place.
 * ConvertPresetAndSlots runs the type conversion and then ConvertPresetFromOldVersion, for the
 * record and afterwards for its slots. The value rules are picked by the instrument of the chosen
 * slot, but version, factory flag, macro renaming and mapped ids come from the record's own
 * identity. Those record-wide steps are therefore reached again for each slot and have to tolerate
 * values they have already converted.
 */
#include "jucekelvoralib/src/Preset/Conversions/OldPresetConversion.h"

#include "jucekelvoralib/src/Preset/Conversions/FactoryPresetFixups.h"
#include "jucekelvoralib/src/Preset/Conversions/LegacyPresetTypes.h"
#include "jucekelvoralib/src/Preset/Records/MappedParameterBytes.h"
#include "enginelib/src/Params/InstrumentKinds.h"
#include "enginelib/src/Params/PartParameterPrefix.h"
#include "jucekelvoralib/src/Preset/Records/PresetData.h"
#include "jucekelvoralib/src/Preset/Records/PresetParamAccess.h"

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib
{
namespace
{
constexpr uint32_t kInternalIdBit = 0x80000000u;
constexpr uint32_t kNoMappedId = 0xFFFFFFFFu;
const std::string kMappedPrefix = "__Mapped__";
constexpr float kOneThirtyFirst = 0.032258064f;

void RescaleCompressorGains(PresetParamAccess& params)
{
    // Stretches the middle half of the old range over the full one: 0.25 becomes 0, 0.5 stays 0.5
    // and 0.75 becomes 1. The clamp catches what lies outside.
    for (const char* name :
         {"FX1_Compressor_InputGain", "FX2_Compressor_InputGain", "FX3_Compressor_InputGain"})
        params.Set(name, std::clamp(2.0f * params.Read(name) - 0.5f, 0.0f, 1.0f));
}

// The old depth curve was exponential around the middle; the new one is logarithmic.
void RemapVibratoDepth(PresetParamAccess& params)
{
    const float x = params.Read("Vibrato_Depth");
    const float t = -7.0f * x;
    // Both halves meet at y = 0 for x = 0.5. The factor 0.51556885 brings y to -0.5..0.5, and the
    // logarithm maps that back to 0..1: x = 0 gives 0, x = 1 gives 1, and x = 0.5 gives about
    // 0.894.
    const float y = x <= 0.5f ? std::exp(-3.5f - t) - 1.0f : 1.0f - std::exp(t + 3.5f);
    params.Set("Vibrato_Depth", std::log((y * 0.51556885f + 0.5f) * 664.14166f + 1.0f) * 0.15384616f);
}

bool IsWhole(float value)
{
    return std::floor(value) == value;
}

// A value on the old 32-step grid moves to the same step of the 31-step grid.
void RegridAlgorithm(std::map<std::string, float>& values, const std::string& name)
{
    float& value = values.at(name);
    const float old = value;
    // Both tests use the old value, and their order matters. 0.25 is step 8 of 32 and becomes
    // 8/31. 1 passes both tests: the first gives 32/31, beyond the range, and the second replaces
    // it with 31/31.
    if (IsWhole(32.0f * old))
        value = (32.0f * old) * kOneThirtyFirst;
    if (IsWhole(31.0f * old))
        value = (31.0f * old) * kOneThirtyFirst;
}

void RenameMacros(PresetData& preset)
{
    for (const char* macro : {"Macro1", "Macro2", "Macro3", "Macro4"})
    {
        const std::string name(macro);
        const auto value = preset.mValues.find(name);
        if (value != preset.mValues.end())
        {
            // The value is saved first because erase invalidates the iterator. A later run finds
            // no plain name left and does nothing.
            const float kept = value->second;
            preset.mValues.erase(value);
            preset.mValues["__" + name] = kept;
        }
        const auto text = preset.mStringValues.find(name + "_Name");
        if (text != preset.mStringValues.end())
        {
            std::string kept = std::move(text->second);
            preset.mStringValues.erase(text);
            preset.mStringValues["__" + name + "_Name"] = std::move(kept);
        }
    }
}

struct SMappedIdBounds
{
    int32_t mInstrument;
    const char* mVersion;
    uint32_t mFirst;
    uint32_t mLast;
};

// Each row gives an instrument, the last version that used the old ids, and the id range to move.
// For instrument 38, id 369 becomes 0x80000000 and 386 becomes 0x80000011.
constexpr SMappedIdBounds kMappedIdBounds[] = {
    {38, "2.1.1.B", 369, 386},
    {4, "3.5.1.B", 1004, 1009},
    {11, "2.5.1.B", 108, 132},
    {27, "1.5.1.B", 254, 256},
};
} // namespace

bool IsVersionNotNewer(const std::string& version, const std::string& bound)
{
    // std::string compares chars as unsigned bytes; a prefix is the smaller.
    return version.compare(bound) <= 0;
}

bool IsVersionOlder(const std::string& version, const std::string& bound)
{
    return version.compare(bound) < 0;
}

bool ConvertPresetFromOldVersion(PresetData& preset, unsigned slot)
{
    const PresetDataId& own = preset.mId;
    const PresetDataId& selected = slot == 0 ? own : preset.mSlotIds.at(slot - 1);
    const std::string& version = own.mInstrumentVersion;
    const int32_t instrument = selected.mInstrumentIndex;

    // The rules read the record's plain names whichever slot is converted; only the Algorithm
    // rule names the slot's own parameter, behind the slot's prefix.
    const std::string prefix = WrapperLib::GetPartParameterPrefix(slot, WrapperLib::kInstrumentQuodeckV).mNamePrefix;
    PresetParamAccess params(preset.mValues, std::string());

    // Versions up to 0.90.1.B get both corrections, since they also sort before 0.90.5.B.
    if (instrument == 51)
    {
        if (IsVersionNotNewer(version, "0.90.1.B"))
            RescaleCompressorGains(params);
        if (IsVersionNotNewer(version, "0.90.5.B"))
            RemapVibratoDepth(params);
    }
    else if (instrument == 25)
        RegridAlgorithm(preset.mValues, prefix + "Algorithm");

    if ((own.mInstrumentIndex == WrapperLib::kInstrumentQuodeck || own.mInstrumentIndex == WrapperLib::kInstrumentQuodeckV) && IsVersionOlder(version, "4.90.0"))
        RenameMacros(preset);

    // A negative index means no instrument and must not reach the cast.
    if (own.mFactory && instrument >= 0)
        ApplyFactoryPresetFixups(static_cast<InstrumentId>(instrument), params);

    if (!own.mFactory)
        for (const SMappedIdBounds& bounds : kMappedIdBounds)
            if (own.mInstrumentIndex == bounds.mInstrument)
            {
                // Repeating this for further slots is harmless: a moved id has its top bit set and
                // lies outside the ranges in the table.
                if (IsVersionNotNewer(version, bounds.mVersion))
                    RemapMappedParameterIds(preset, bounds.mFirst, bounds.mLast);
                break;
            }
    return true;
}

void ConvertPresetAndSlots(PresetData& preset)
{
    ConvertPresetTypes(preset.mId);
    ConvertPresetFromOldVersion(preset, 0);
    for (PresetDataId& slotId : preset.mSlotIds)
        ConvertPresetTypes(slotId);
    // Slot n is mSlotIds[n - 1], so the count runs from 1 up to and including the size.
    for (unsigned slot = 1; slot <= preset.mSlotIds.size(); ++slot)
        ConvertPresetFromOldVersion(preset, slot);
}

void RemapMappedParameterIds(PresetData& preset, uint32_t first, uint32_t last)
{
    for (auto& [name, value] : preset.mStringValues)
    {
        if (!StartsWith(name, kMappedPrefix))
            continue;
        const std::optional<uint32_t> id = ReadMappedBytes(value);
        // Both ends of the range belong to it. Texts that do not decode to an id stay unchanged,
        // and so does the "not mapped" id, even if a range were to include it.
        if (id && *id >= first && *id <= last && *id != kNoMappedId)
            value = WriteMappedBytes((*id - first) | kInternalIdBit);
    }
}
} // namespace JuceKelvoraLib
