// The change road's entries into the mapping manager. Moving targets along their mappings
// comes with the mapping dynamics; until then each entry keeps the latest value it was
// given, and a new target is stored directly.

#include "wrapperlib/src/Macros/ParamMappingMgr.h"

#include "wrapperlib/src/Params/IParamManager.h"

#include <algorithm>

namespace WrapperLib
{
namespace
{
void Keep(std::vector<std::pair<uint32_t, ParamValue>>& values, uint32_t id, const ParamValue& value)
{
    const auto found = std::find_if(values.begin(), values.end(), [id](const auto& entry) { return entry.first == id; });
    if (found != values.end())
        found->second = value;
    else
        values.emplace_back(id, value);
}

bool Read(const std::vector<std::pair<uint32_t, ParamValue>>& values, uint32_t id, ParamValue& out)
{
    const auto found = std::find_if(values.begin(), values.end(), [id](const auto& entry) { return entry.first == id; });
    if (found == values.end())
        return false;
    out = found->second;
    return true;
}
} // namespace

void ParamMappingMgr::SetMappedParameterModel(uint32_t mappableId, uint32_t targetId, uint32_t mappingIndex)
{
    const MappableInfo* info = FindMappableEntry(mappableId, false);
    SMappingPosition position;
    if (info == nullptr || !LocateMapping(mappableId, *info, mappingIndex, position))
        return;
    int32_t destSlot = info->mFamily->mDestSlot;
    if (destSlot == kDestSlotCurrent)
        destSlot = static_cast<int32_t>(position.mListsSlot);
    SetMappingTarget(position.mFamily->mMappingParamIds[position.mPosition], destSlot, targetId);
    RefreshMappableComponents(mappableId, targetId, static_cast<int32_t>(mappingIndex));
}

void ParamMappingMgr::OnMappableParamChanged(int32_t /*source*/, uint32_t paramId, const ParamValue& value)
{
    Keep(mLastDriverValues, paramId, value);
}

void ParamMappingMgr::UpdateMappedOfMappable(int32_t /*source*/, uint32_t paramId, const ParamValue& value)
{
    Keep(mLastDriverValues, paramId, value);
}

void ParamMappingMgr::UpdateMappedFromAmountParam(int32_t /*source*/, uint32_t paramId, const ParamValue& value)
{
    Keep(mLastAmounts, paramId, value);
}

void ParamMappingMgr::UpdateMappedBaseValue(int32_t /*source*/, uint32_t targetId, const ParamValue& value)
{
    Keep(mLastBaseValues, targetId, value);
}

void ParamMappingMgr::UpdateMacroMappingRange(int32_t /*source*/, int32_t /*macroIndex*/, int32_t mappingIndex)
{
    if (std::find(mRangeUpdates.begin(), mRangeUpdates.end(), mappingIndex) == mRangeUpdates.end())
        mRangeUpdates.push_back(mappingIndex);
}

bool ParamMappingMgr::GetLastDriverValue(uint32_t paramId, ParamValue& out) const
{
    return Read(mLastDriverValues, paramId, out);
}

bool ParamMappingMgr::GetLastAmount(uint32_t paramId, ParamValue& out) const
{
    return Read(mLastAmounts, paramId, out);
}

bool ParamMappingMgr::GetLastBaseValue(uint32_t targetId, ParamValue& out) const
{
    return Read(mLastBaseValues, targetId, out);
}

bool ParamMappingMgr::WasRangeUpdated(int32_t mappingIndex) const
{
    return std::find(mRangeUpdates.begin(), mRangeUpdates.end(), mappingIndex) != mRangeUpdates.end();
}
} // namespace WrapperLib
