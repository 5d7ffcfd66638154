#pragma once

#include <cstdint>

namespace WrapperLib
{
class InstrumentParamDesc;

// What the processor-slot manager needs of the controller: the slot's descriptor table and
// the current values it sends to the processors. Message thread only.
class IParametersModifier
{
public:
    virtual ~IParametersModifier() = default;

    // The slot's descriptor table, or null when the slot has none.
    virtual InstrumentParamDesc* GetSlotParamDesc(uint32_t slot) = 0;
    // 0 for an id without parameter (changed then unwritten).
    virtual float GetParamValue(uint32_t paramId, bool* changed) = 0;
    // Size 0 and null for an id without parameter; a float parameter gives its 4 bytes.
    virtual void GetParamData(uint32_t paramId, uint32_t& size, const void*& data,
                              bool* changed) = 0;
    // The slot's mandatory internal parameter of the given entry (EMandatoryParam of the
    // process-data seams), -1 when the controller does not know it.
    virtual int32_t GetMandatoryParamId(uint32_t /*slot*/, uint32_t /*index*/) const { return -1; }
    // The slot's interface is shown in an open editor.
    virtual bool IsSlotEditorOpen(uint32_t /*slot*/) const { return false; }
};
} // namespace WrapperLib
