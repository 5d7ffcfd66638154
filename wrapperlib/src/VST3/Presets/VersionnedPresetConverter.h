#pragma once

// The hook for whole-preset conversions of presets that an older instrument version saved.
// This product has none: its converter changes nothing; a product with real conversions
// derives its own Convert.

#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include <cstdint>
#include <string>

namespace WrapperLib
{
class InstrumentParamDesc;
class InstrumentParamDescProxy;

class VersionnedPresetConverter
{
public:
    // What a conversion of one slot of a preset works on.
    struct SContext
    {
        const InstrumentParamDescProxy& mDescriptors;
        const InstrumentParamDesc& mInstrumentDesc;
        // The slot's parameter-name prefix ("" for slot 0).
        std::string mPrefix;
        uint32_t mSlot;
        JuceKelvoraLib::PresetData& mPreset;
        // The preset's identity for slot 0, its slot-list entry otherwise.
        const JuceKelvoraLib::PresetDataId& mSlotId;
    };

    virtual ~VersionnedPresetConverter() = default;

    // Whether the preset was changed.
    virtual bool Convert(const SContext& context);

    // The process-wide converter.
    static VersionnedPresetConverter& Instance();
};
} // namespace WrapperLib
