#pragma once

#include <cstdint>

namespace WrapperLib
{
// What a GUI parameter controller asks the mapping manager while mapping mode is on.
class IParamMappingQueries
{
public:
    virtual ~IParamMappingQueries() = default;
    // The target of a single-mapping mappable; false without one (out then may hold -1).
    virtual bool GetMappedParamId(uint32_t mappableId, uint32_t& outTargetId) = 0;
    // The mappable's target is a macro.
    virtual bool IsMappedToMacro(uint32_t mappableId) = 0;
    // The mappable's target is not itself mappable.
    virtual bool IsMappedToPlainParam(uint32_t mappableId) = 0;
    // -1 when none is selected.
    virtual int32_t GetSelectedMappableId() const = 0;
};
} // namespace WrapperLib
