#include "wrapperlib/src/VST3/Parts/ControllerParamLinks.h"

#include "enginelib/src/Params/ParamId.h"
#include "enginelib/src/Params/ParamInterface.h"

namespace WrapperLib
{
void ControllerParamLinks::Add(uint32_t paramId, uint32_t targetId, bool enabled, int32_t conditionId)
{
    mLinks[paramId].push_back(SParamLink{targetId, enabled, conditionId});
}

bool ControllerParamLinks::ConditionHolds(int32_t conditionId) const
{
    if (conditionId == -1)
        return true;
    ParamInterface* condition = mHooks.FindLinkCondition(static_cast<uint32_t>(conditionId));
    if (condition == nullptr)
        return false;
    // An internal condition is read as a 4-byte float; any other length counts as -1.
    float conditionValue = -1.0f;
    const ParamValue& held = condition->GetValue();
    if (!IsInternalParamId(static_cast<uint32_t>(conditionId)))
        conditionValue = held.GetFloat();
    else if (held.GetSize() == sizeof(float))
        held.GetData(&conditionValue, sizeof conditionValue);
    return conditionValue != 0.0f;
}

void ControllerParamLinks::Follow(int32_t source, uint32_t paramId, const ParamValue& value)
{
    if (mHooks.IsMappingEditInProgress())
        return;
    const auto links = mLinks.find(paramId);
    // A link set with a cycle would otherwise recurse until the stack runs out.
    if (links == mLinks.end() || !mInProgress.insert(paramId).second)
        return;
    // The table may grow while a target is set: iterate over a copy.
    const std::vector<SParamLink> targets = links->second;
    for (const SParamLink& link : targets)
    {
        if (!link.mEnabled || mInProgress.count(link.mTargetId) != 0 || !ConditionHolds(link.mConditionId))
            continue;
        ParamValue copy(value);
        mHooks.ChangeLinkTarget(source, link.mTargetId, copy);
    }
    mInProgress.erase(paramId);
}
} // namespace WrapperLib
