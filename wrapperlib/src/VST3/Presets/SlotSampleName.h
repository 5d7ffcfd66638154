#pragma once

#include <cstdint>
#include <string>

namespace WrapperLib
{
class IPresetSampleSlots;
class ParamValue;

// The name of the sample that a sample parameter of a slot holds, as the slot's samples
// manager decodes its bytes; "" for a slot without one and for a value that holds no bytes.
std::string SlotSampleName(const IPresetSampleSlots& slots, int32_t slot, const ParamValue& value);
} // namespace WrapperLib
