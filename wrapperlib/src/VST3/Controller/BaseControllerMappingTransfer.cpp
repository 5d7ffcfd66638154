// Host controllers that arrive on the main slot (pitch bend, sustain, "Panic", ...) and the
// parameters of the parts that receive them, on the change road and on the processing path.

#include "wrapperlib/src/VST3/Controller/BaseController.h"

namespace WrapperLib
{
void BaseController::RefreshSlotTransferLinks(uint32_t slot)
{
    mSlotTransferLinks.BuildSlotTransferLinks(slot);
}

void BaseController::FollowSlotTransferLinks(int32_t source, uint32_t paramId, const ParamValue& value)
{
    // Without any link there is no target to list (and no list to allocate).
    if (mMappingManager.IsMappingInProgress() || !mSlotTransferLinks.HasLinks())
        return;
    // A part's parameter is never a key, so following cannot come back here for the same list.
    std::vector<int32_t> targets;
    targets.reserve(SlotTransferLinks::kMaxTargetsPerKey);
    mSlotTransferLinks.GetSlotTransferTargets(paramId, targets);
    for (const int32_t target : targets)
    {
        ParamValue copy(value);
        ChangeRoad(source, static_cast<uint32_t>(target), copy);
    }
}

void BaseController::GetLinkedParamIds(uint32_t paramId, std::vector<int32_t>& out) const
{
    mSlotTransferLinks.GetSlotTransferTargets(paramId, out);
}

bool BaseController::HasLinkedParams() const
{
    return mSlotTransferLinks.HasLinks();
}

struct BaseController::SlotTransferHooks final : BaseController::Hooks, ISlotTransferHooks
{
    explicit SlotTransferHooks(BaseController& owner) : mOwner(owner) {}

    bool FindSlotParam(uint32_t slot, const std::string& name, uint32_t& id) const override
    {
        return mOwner.mDescProxy.FindSlotParamIdByName(slot, name, id);
    }

    bool IsSlotLoaded(uint32_t slot) const override
    {
        return mOwner.mDescProxy.HasInstrument(slot) &&
               mOwner.mDescProxy.GetVstParamCount(slot) + mOwner.mDescProxy.GetInternalParamCount(slot) != 0;
    }

    bool GetPartControllerTarget(uint32_t slot, uint32_t index, uint32_t& id) const override
    {
        // Worked out when the part was prepared.
        return mOwner.mPartControllerTargets.Get(slot, index, id);
    }

    bool ReadSwitchValue(uint32_t paramId, float& value) const override
    {
        const ParamInterface* parameter = mOwner.LookUpParam(paramId);
        if (parameter == nullptr)
            return false;
        // A value that is no 4-byte float reads as -1, which counts as on.
        if (!parameter->ReadPublishedFloat(value))
            value = -1.0f;
        return true;
    }

    BaseController& mOwner;
};

std::unique_ptr<BaseController::Hooks> BaseController::NewSlotTransferHooks(BaseController& owner)
{
    return std::make_unique<SlotTransferHooks>(owner);
}
} // namespace WrapperLib
