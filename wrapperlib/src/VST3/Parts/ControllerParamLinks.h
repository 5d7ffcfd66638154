#pragma once

// Linked parameters of the change road: a change of a parameter is repeated on each enabled
// link's target, when the link's condition parameter (if any) is not 0. Message thread only.

#include "enginelib/src/Params/ParamValue.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace WrapperLib
{
class ParamInterface;

// What the links need of the controller.
class IParamLinksHooks
{
public:
    // While a slot's mappings are edited its parameters move one by one: no link is followed.
    virtual bool IsMappingEditInProgress() const = 0;
    // The condition parameter of a link; null when there is none.
    virtual ParamInterface* FindLinkCondition(uint32_t paramId) const = 0;
    // The target's change, on the change road with the trigger's source.
    virtual void ChangeLinkTarget(int32_t source, uint32_t targetId, ParamValue& value) = 0;

protected:
    ~IParamLinksHooks() = default;
};

class ControllerParamLinks
{
public:
    explicit ControllerParamLinks(IParamLinksHooks& hooks) : mHooks(hooks) {}
    ControllerParamLinks(const ControllerParamLinks&) = delete;
    ControllerParamLinks& operator=(const ControllerParamLinks&) = delete;

    // conditionId -1: the link has no condition.
    void Add(uint32_t paramId, uint32_t targetId, bool enabled, int32_t conditionId = -1);
    // Each enabled link of paramId whose condition holds gets a copy of the value. A target
    // already being followed (a cycle) is skipped.
    void Follow(int32_t source, uint32_t paramId, const ParamValue& value);

private:
    struct SParamLink
    {
        uint32_t mTargetId = 0;
        bool mEnabled = true;
        int32_t mConditionId = -1;
    };

    bool ConditionHolds(int32_t conditionId) const;

    IParamLinksHooks& mHooks;
    std::map<uint32_t, std::vector<SParamLink>> mLinks;
    // The ids whose links are being followed.
    std::set<uint32_t> mInProgress;
};
} // namespace WrapperLib
