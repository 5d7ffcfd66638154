/*
 * Answers each mapping query straight from public containers that a test fills by hand, so an edit
 * made between two queries shows in the next answer.
 */
#pragma once

// The mapping manager as a GUI parameter controller asks it, answering what the test set.

#include "wrapperlib/src/Macros/IParamMappingQueries.h"

#include <map>
#include <set>

class FakeMappingQueries : public WrapperLib::IParamMappingQueries
{
public:
    bool GetMappedParamId(uint32_t mappableId, uint32_t& outTargetId) override
    {
        // A miss returns false and leaves outTargetId as the caller set it.
        const auto found = mTargets.find(mappableId);
        if (found == mTargets.end())
            return false;
        outTargetId = found->second;
        return true;
    }
    bool IsMappedToMacro(uint32_t mappableId) override { return mToMacro.count(mappableId) != 0; }
    bool IsMappedToPlainParam(uint32_t mappableId) override { return mToPlain.count(mappableId) != 0; }
    int32_t GetSelectedMappableId() const override { return mSelected; }

    std::map<uint32_t, uint32_t> mTargets;
    std::set<uint32_t> mToMacro;
    std::set<uint32_t> mToPlain;
    // Starts below zero, so it matches no id until a test stores one.
    int32_t mSelected = -1;
};
