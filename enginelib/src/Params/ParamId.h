#pragma once

#include <cstdint>

namespace WrapperLib
{
// A parameter id is 32 bits: bit 31 marks an internal parameter (never shown to the host),
// the other bits hold slot * 60000 + index. Nothing checks that an index stays below 60000;
// a larger one decodes into the next slot. The checked forms, which know an instance's
// slots and lists, live in InstrumentParamDescProxy.

constexpr uint32_t kInternalParamIdFlag = 0x80000000u;
constexpr uint32_t kParamIdValueMask = 0x7FFFFFFFu;
constexpr uint32_t kParamIdsPerSlot = 60000u;
// "No parameter": decodes to internal slot 35791, index 23647, and is never valid.
constexpr uint32_t kInvalidParamId = 0xFFFFFFFFu;

constexpr bool IsInternalParamId(uint32_t id) { return (id & kInternalParamIdFlag) != 0; }
constexpr bool IsVstParamId(uint32_t id) { return !IsInternalParamId(id); }
constexpr uint32_t GetParamIdSlot(uint32_t id) { return (id & kParamIdValueMask) / kParamIdsPerSlot; }
constexpr uint32_t GetParamIdIndex(uint32_t id) { return (id & kParamIdValueMask) % kParamIdsPerSlot; }

// slot * 60000 + index, with bit 31 set for an internal parameter.
constexpr uint32_t BuildParamId(uint32_t slot, uint32_t index, bool isVst)
{
    const uint32_t value = slot * kParamIdsPerSlot + index;
    return isVst ? value : (value | kInternalParamIdFlag);
}

// The id a table stores: the index, with bit 31 for an internal parameter.
constexpr uint32_t GetSlotLocalParamId(uint32_t id)
{
    return GetParamIdIndex(id) | (id & kInternalParamIdFlag);
}

// A slot-local id placed in a slot (bit 31 kept).
constexpr uint32_t MakeFullParamId(uint32_t slot, uint32_t slotLocalId)
{
    return BuildParamId(slot, slotLocalId & kParamIdValueMask, IsVstParamId(slotLocalId));
}

struct SParamIdParts
{
    uint32_t mSlot;
    uint32_t mIndex;
    bool mIsVst;
};

// One division: the slot, the index and the list of an id.
constexpr SParamIdParts DecodeParamId(uint32_t id)
{
    const uint32_t value = id & kParamIdValueMask;
    const uint32_t slot = value / kParamIdsPerSlot;
    return SParamIdParts{slot, value - slot * kParamIdsPerSlot, IsVstParamId(id)};
}
} // namespace WrapperLib
