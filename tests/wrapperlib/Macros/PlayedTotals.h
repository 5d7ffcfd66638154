#pragma once

// What the processing path plays of a manager's last published copy of the mappings.

#include "wrapperlib/src/Macros/MappingProcessPath.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"

#include <cstdint>
#include <map>
#include <vector>

namespace MappingTest
{
// What the processing path gives every target of a mappable moved to the value, from the
// manager's last published copy, without block tables.
inline std::map<uint32_t, float> PlayedTotals(WrapperLib::ParamMappingMgr& manager, uint32_t mappable, float value)
{
    std::vector<float> bases;
    bases.reserve(256);
    std::vector<WrapperLib::SMappedTarget> out;
    out.reserve(64);
    WrapperLib::IProcessMapping& path = *manager.GetProcessMapping();
    path.StoreBaseValues(bases);
    path.CollectMappedTargets(mappable, value, WrapperLib::SlotParamValueCache{}, out, bases);
    std::map<uint32_t, float> totals;
    for (const WrapperLib::SMappedTarget& target : out)
        totals[static_cast<uint32_t>(target.mParamId)] = target.mValue;
    return totals;
}
} // namespace MappingTest
