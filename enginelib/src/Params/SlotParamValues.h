#pragma once

#include "enginelib/src/Params/ParamId.h"

#include <cstdint>
#include <vector>

namespace WrapperLib
{
// Parameter values of one slot, by host index and by internal index.
struct SSlotParamValues
{
    std::vector<float> mVstValues;
    std::vector<float> mInternalValues;
};

// Indexed by slot number, addressed by parameter id.
using SlotParamValueTable = std::vector<SSlotParamValues>;

// The float stored for the id; an id outside the table reads as 0.
float GetSlotParamValue(uint32_t id, const SlotParamValueTable& table);
// Stores the float for the id; an id outside the table changes nothing.
void SetSlotParamValue(uint32_t id, SlotParamValueTable& table, float value);
} // namespace WrapperLib
