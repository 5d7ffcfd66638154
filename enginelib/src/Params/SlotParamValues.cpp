#include "enginelib/src/Params/SlotParamValues.h"

namespace WrapperLib
{
namespace
{
// The list the id addresses and the id's index in it; null for a slot outside the table.
template <class Table>
auto* FindList(uint32_t id, Table& table, uint32_t& index)
{
    const SParamIdParts parts = DecodeParamId(id);
    index = parts.mIndex;
    if (parts.mSlot >= table.size())
        return static_cast<decltype(&table[0].mVstValues)>(nullptr);
    auto& slot = table[parts.mSlot];
    return parts.mIsVst ? &slot.mVstValues : &slot.mInternalValues;
}
} // namespace

float GetSlotParamValue(uint32_t id, const SlotParamValueTable& table)
{
    uint32_t index = 0;
    const std::vector<float>* list = FindList(id, table, index);
    return list != nullptr && index < list->size() ? (*list)[index] : 0.0f;
}

void SetSlotParamValue(uint32_t id, SlotParamValueTable& table, float value)
{
    uint32_t index = 0;
    std::vector<float>* list = FindList(id, table, index);
    if (list != nullptr && index < list->size())
        (*list)[index] = value;
}
} // namespace WrapperLib
