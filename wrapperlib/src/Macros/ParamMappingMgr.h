#pragma once

#include "Params/ParamId.h"

#include <cstdint>
#include <map>
#include <set>

namespace WrapperLib
{
// The macro and hardware mapping manager, as far as the GUI parameter controllers ask it:
// which parameter a mappable parameter currently drives, and how it is driven. The
// mapping tables are filled through the Set... operations by whoever loads the mappings.
class ParamMappingMgr
{
public:
    // Mapping modes above this number map nothing.
    static constexpr uint32_t kLastMappingMode = 2;

    // False at once in a mapping mode above 2; otherwise true and the mapped parameter's id
    // when a mapping covers the id.
    bool GetMappedParamId(uint32_t paramId, uint32_t& outMappedId) const
    {
        if (mMappingMode > kLastMappingMode)
            return false;
        const auto found = mMappedParamIds.find(paramId);
        if (found == mMappedParamIds.end())
            return false;
        outMappedId = found->second;
        return true;
    }
    bool IsDrivenByMultiMapping(uint32_t paramId) const
    {
        return mDrivenByMultiMapping.count(paramId) != 0;
    }
    bool IsDrivenByNonMappable(uint32_t paramId) const
    {
        return mDrivenByNonMappable.count(paramId) != 0;
    }
    // kInvalidParamId when nothing is selected.
    uint32_t GetSelectedMappableId() const { return mSelectedMappableId; }

    void SetMappingMode(uint32_t mode) { mMappingMode = mode; }
    void SetMappedParamId(uint32_t paramId, uint32_t mappedId) { mMappedParamIds[paramId] = mappedId; }
    void ClearMappedParamId(uint32_t paramId) { mMappedParamIds.erase(paramId); }
    void SetDrivenByMultiMapping(uint32_t paramId, bool driven)
    {
        Mark(mDrivenByMultiMapping, paramId, driven);
    }
    void SetDrivenByNonMappable(uint32_t paramId, bool driven)
    {
        Mark(mDrivenByNonMappable, paramId, driven);
    }
    void SetSelectedMappableId(uint32_t paramId) { mSelectedMappableId = paramId; }

private:
    static void Mark(std::set<uint32_t>& ids, uint32_t paramId, bool on)
    {
        if (on)
            ids.insert(paramId);
        else
            ids.erase(paramId);
    }

    uint32_t mMappingMode = 0;
    std::map<uint32_t, uint32_t> mMappedParamIds; // ordered by id, as the mapping tables are
    std::set<uint32_t> mDrivenByMultiMapping;
    std::set<uint32_t> mDrivenByNonMappable;
    uint32_t mSelectedMappableId = kInvalidParamId;
};
} // namespace WrapperLib
