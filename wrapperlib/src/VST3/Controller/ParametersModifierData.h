#pragma once

// What the controller's parameters-modifier side holds: the per-slot tables of the reserved
// parameter ids, the descriptor view of the slots and the start-up preset's record. Built
// before the controller's own members and destroyed after them.

#include "enginelib/src/Params/InstrumentParamDescProxy.h"
#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include <array>
#include <cstdint>

namespace WrapperLib
{
class ParametersModifierData
{
public:
    static constexpr uint32_t kSlotCount = 3;
    static constexpr uint32_t kMandatoryCount = 46;
    static constexpr uint32_t kMidiAndBrowseCount = 20;
    static constexpr uint32_t kControllerInternalCount = 16;

    template <uint32_t Count>
    using SlotIdTable = std::array<std::array<int32_t, Count>, kSlotCount>;

    ParametersModifierData() : mDescProxy(kSlotCount)
    {
        for (auto& slot : mMandatoryParamIds)
            slot.fill(-1);
        for (auto& slot : mMidiAndBrowseParamIds)
            slot.fill(-1);
        for (auto& slot : mControllerInternalParamIds)
            slot.fill(-1);
    }
    virtual ~ParametersModifierData() = default;
    ParametersModifierData(const ParametersModifierData&) = delete;
    ParametersModifierData& operator=(const ParametersModifierData&) = delete;

protected:
    // -1: the slot has no such parameter.
    SlotIdTable<kMandatoryCount> mMandatoryParamIds;
    SlotIdTable<kMidiAndBrowseCount> mMidiAndBrowseParamIds;
    // "__Mapped__0" to "PluginHostType", by reserved index 0..15.
    SlotIdTable<kControllerInternalCount> mControllerInternalParamIds;
    // The three slots' view of the descriptor tables (the proxy keeps slot 0 on instrument 0).
    InstrumentParamDescProxy mDescProxy;
    // The start-up preset; empty at first (the host state is the controller's host-state
    // object).
    JuceKelvoraLib::PresetData mInitPreset;
};
} // namespace WrapperLib
